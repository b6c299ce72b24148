// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef FULL_VALUE_H
#define FULL_VALUE_H

#include "evaluator.h"

#include <QString>

// A result as computed, before the display fitted it to its 16 characters. It keeps
// the number, not its text: the text of a million digits is written only when asked for.
class FullValue
{
public:
    FullValue(evaluator::Number value, evaluator::TrailingZero zero);

    // Every digit of an integer; for a real, the shortest text that reads back as it.
    [[nodiscard]] QString text() const;

    // The value at a glance, for a tooltip: the whole text when short, otherwise its
    // first digits and how many digits it has.
    [[nodiscard]] QString glance() const;

private:
    evaluator::Number value;
    evaluator::TrailingZero zero;
};

#endif
