// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef FULL_VALUE_H
#define FULL_VALUE_H

#include <QString>

#include <memory>

// A result as computed, before the display fitted it to its 16 characters. It keeps
// the number, not its text: the text of a million digits is written only when asked for.
// The number is the evaluator's, which the window never sees: only the keypad makes one
// (full_value_number.h).
class FullValue
{
public:
    struct Number;
    explicit FullValue(std::shared_ptr<const Number> value);

    // Every digit of an integer; for a real, the shortest text that reads back as it.
    [[nodiscard]] QString text() const;

    // The value at a glance, for a tooltip: the whole text when short, otherwise its
    // first digits and how many digits it has.
    [[nodiscard]] QString glance() const;

    // Whether both are the same result: copies share their number, and two results are
    // never compared digit by digit.
    [[nodiscard]] bool is(const FullValue &other) const { return number_ == other.number_; }

private:
    std::shared_ptr<const Number> number_;
};

#endif
