// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef FULL_VALUE_NUMBER_H
#define FULL_VALUE_NUMBER_H

#include "evaluator.h"
#include "full_value.h"

// The keypad's own: a header outside the keypad cannot include it, as the evaluator's
// headers are not on its path.
struct FullValue::Number
{
    evaluator::Number value;
    evaluator::TrailingZero zero;
};

#endif
