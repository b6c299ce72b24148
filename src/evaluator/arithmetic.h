// SPDX-License-Identifier: GPL-3.0-or-later
// The operations on the evaluator's numbers. An integer result is held as a machine
// integer whenever it fits 64 bits.
#ifndef EVALUATOR_ARITHMETIC_H
#define EVALUATOR_ARITHMETIC_H

#include "evaluator.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace evaluator {

// Spends an evaluation's max_work_bits.
class Budget
{
public:
    // Whether `bits` more may be spent; they are spent if so.
    [[nodiscard]] bool spend(std::size_t bits)
    {
        if (bits > left_)
            return false;
        left_ -= bits;
        return true;
    }

private:
    std::size_t left_ = max_work_bits;
};

// Every operation leaves its result in its (left) operand, or tells why there is none;
// what it tells is never dropped unread.
class [[nodiscard]] Step : public std::optional<Reason>
{
public:
    using std::optional<Reason>::optional;
};

Step add(Number &left, const Number &right, Budget &budget);
Step subtract(Number &left, const Number &right, Budget &budget);
Step multiply(Number &left, const Number &right, Budget &budget);
Step divide(Number &left, const Number &right, Budget &budget);
Step floor_divide(Number &left, const Number &right, Budget &budget);
Step raise(Number &base, const Number &exponent, Budget &budget);
Step negate(Number &operand);
Step square_root(Number &operand);

// The value of a literal of decimal digits.
Step integer_literal(std::string_view digits, Number &value, Budget &budget);

// The correctly rounded binary64 of a literal with a point or an exponent.
[[nodiscard]] double real_literal(std::string_view literal);

} // namespace evaluator

#endif
