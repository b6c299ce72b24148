// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluator's numbers while it computes, and the operations on them.
#ifndef EVALUATOR_ARITHMETIC_H
#define EVALUATOR_ARITHMETIC_H

#include "evaluator.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace evaluator {

// An integer stays machine-sized while it fits 64 bits, so that typical texts never
// reach GMP; beyond, it is a GMP integer. Both are the same kind: integer.
using Value = std::variant<std::int64_t, mpz_class, double>;

// Spends an evaluation's max_work_bits.
class Budget {
public:
    // Whether `bits` more may be spent; they are spent if so.
    bool spend(std::size_t bits)
    {
        if (bits > left_)
            return false;
        left_ -= bits;
        return true;
    }

private:
    std::size_t left_ = max_work_bits;
};

// Every operation leaves its result in its (left) operand, or tells why there is none.
using Step = std::optional<Failure>;

Step add(Value& left, const Value& right, Budget& budget);
Step subtract(Value& left, const Value& right, Budget& budget);
Step multiply(Value& left, const Value& right, Budget& budget);
Step divide(Value& left, const Value& right, Budget& budget);
Step floor_divide(Value& left, const Value& right, Budget& budget);
Step raise(Value& base, const Value& exponent, Budget& budget);
Step negate(Value& operand);
Step square_root(Value& operand);

// The value of a literal of decimal digits.
Step integer_literal(std::string_view digits, Value& value, Budget& budget);

// The correctly rounded binary64 of a literal with a point or an exponent.
double real_literal(std::string_view literal);

Number number_of(Value&& value);

}  // namespace evaluator

#endif
