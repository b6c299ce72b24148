// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef EVALUATOR_H
#define EVALUATOR_H

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace evaluator {

// An integer is exact and unbounded (up to max_integer_bits): held as a machine integer
// when it fits 64 bits, so that typical results never reach GMP, and as a GMP integer
// beyond. A real is IEEE 754 binary64.
using Number = std::variant<std::int64_t, mpz_class, double>;

// What kind of failure ends an evaluation.
enum class Failure {
    division_by_zero,
    malformed,
    other,
};

// Why an evaluation failed, each reason of one kind (kind_of).
enum class Reason : std::uint8_t {
    // Malformed text.
    nothing_to_compute, // the text is empty
    unclosed_bracket, // the text ends with a bracket still open
    unopened_bracket, // a ")" that no "(" opened
    empty_brackets, // "()" where an operand must stand
    missing_operand, // an operator, or a "(", with no operand after it
    missing_left_operand, // "*", "/", "//" or "**" where an operand must stand
    extra_point, // a second point in one number
    lone_point, // a point with no digit beside it
    cut_exponent, // "e" with no digits after it (1e, 1.5e+)
    leading_zero, // an integer of two or more digits that starts with 0 (05)
    missing_operator, // an operand right after an operand: (2)3, 2sqrt
    unknown_character, // a character outside the syntax (×, a space)
    // Division by zero.
    division_by_zero, // x/0, x//0
    zero_to_negative_power, // 0**-n
    // Other failures.
    call_of_non_function, // "(" right after an operand that is no function: 2(3), (2)(3)
    missing_argument, // a call with nothing between its brackets: sqrt()
    unknown_name, // a name that is neither a function nor called
    not_finite, // inf or nan, which a text form writes and no literal reads
    negative_square_root,
    integer_too_large, // beyond max_integer_bits
    too_large_for_real, // an integer, or a quotient of integers, beyond the largest binary64
    real_power_too_large, // a power of reals beyond the largest binary64
    power_not_real, // a negative real base to a fractional exponent
    work_budget_spent, // beyond max_work_bits
    out_of_memory, // no memory left for the text's nesting
};

[[nodiscard]] constexpr Failure kind_of(Reason reason)
{
    switch (reason) {
    case Reason::nothing_to_compute:
    case Reason::unclosed_bracket:
    case Reason::unopened_bracket:
    case Reason::empty_brackets:
    case Reason::missing_operand:
    case Reason::missing_left_operand:
    case Reason::extra_point:
    case Reason::lone_point:
    case Reason::cut_exponent:
    case Reason::leading_zero:
    case Reason::missing_operator:
    case Reason::unknown_character:
        return Failure::malformed;
    case Reason::division_by_zero:
    case Reason::zero_to_negative_power:
        return Failure::division_by_zero;
    case Reason::call_of_non_function:
    case Reason::missing_argument:
    case Reason::unknown_name:
    case Reason::not_finite:
    case Reason::negative_square_root:
    case Reason::integer_too_large:
    case Reason::too_large_for_real:
    case Reason::real_power_too_large:
    case Reason::power_not_real:
    case Reason::work_budget_spent:
    case Reason::out_of_memory:
        break;
    }
    return Failure::other;
}

// A failed evaluation: why, and where, as a compiler reports an error: the bytes
// [at, at + length) of the text, the operator, operand or character at fault; a length of
// 0 stands at a place between characters (the end, where a ")" is missing).
struct Fault
{
    Reason reason;
    std::size_t at;
    std::size_t length;

    [[nodiscard]] Failure kind() const { return kind_of(reason); }
};

// Exactly one of a number and a failure.
using Outcome = std::variant<Number, Fault>;

// Rules for std::visit, one for each alternative of a variant (a Number, an Outcome), each
// taking its alternative's exact type. A new alternative then does not compile until every
// place that takes a value apart has a rule for it: the deleted rule takes any alternative
// that no rule takes exactly, before a conversion could carry it to another rule.
template<typename... Rules>
struct overloaded : Rules...
{
    using Rules::operator()...;
    template<typename... Alternatives>
    void operator()(const Alternatives &...) const = delete;
};
template<typename... Rules>
overloaded(Rules...) -> overloaded<Rules...>;

// Integer results larger than this are refused (an other failure) before they are
// computed; it leaves room for every integer of 1,000,000 decimal digits.
inline constexpr std::size_t max_integer_bits = 3'400'000;

// What one evaluation may spend on integers beyond 64 bits: every such operation is
// charged the bits of its operands and of its result before it runs, and an evaluation
// that would go beyond this is an other failure. Every integer alive was charged when it
// was made, so this also bounds the memory they take at once. It leaves room for the
// heaviest entries of 16 characters, which spend about 30 million (4**6**8*9*9*9*9: a power
// of 3.36 million bits, then four products charged twice that each).
inline constexpr std::size_t max_work_bits = 20 * max_integer_bits;

// Reads and computes an expression in one pass. A text whose nesting leaves no memory for
// the reader's stacks is an other failure; nothing else throws. A malformed text is malformed
// whatever its computation would meet, at the first place where it stops being an
// expression; otherwise the first failure met computing left to right is the outcome.
// Nesting is bounded only by the text's length.
[[nodiscard]] Outcome evaluate(std::string_view expression);

// The value as text: decimal digits for an integer; for a real, its shortest
// round-trip digits in fixed notation for decimal exponents -4..15 and in
// exponent notation otherwise; inf, -inf, nan; negative zero is -0.0.
[[nodiscard]] std::string text_form(const Number &value);

// Removes a final ".0", so that an integral real reads like an integer.
[[nodiscard]] std::string trim_trailing_zero(std::string text);

// The text of `value` that fits `width` characters: `text` itself when short enough
// (text must be the value's text form, perhaps trimmed); a fixed-notation text whose
// point falls within the first width + 1 characters is cut to `width`; anything else
// goes to exponent notation with as many significant digits as fit, rounded to
// nearest (ties to even) from the exact value.
[[nodiscard]] std::string fitted(const Number &value, const std::string &text, std::size_t width);

enum class TrailingZero {
    keep,
    trim,
};

// The value's text form, with its final ".0" kept or trimmed.
[[nodiscard]] std::string text_form(const Number &value, TrailingZero zero);

struct FittedText
{
    std::string text;
    // Whether the value's text was longer than the width, so that `text` only stands for it.
    bool shortened;
};

// fitted() of the value's text form, with its final ".0" kept or trimmed. A huge integer
// that cannot fit is never spelled out in full, so that fitting it stays fast.
[[nodiscard]] FittedText fitted_text(const Number &value, std::size_t width, TrailingZero zero);

struct LeadingDigits
{
    // The first digits of the integer's magnitude: as many as asked for, or all it has.
    std::string digits;
    // How many digits the magnitude has in all.
    std::size_t count;
};

// The integer's first `wanted` digits, truncated, and how many it has, without spelling
// out the rest: a million digits take a tenth of a second to write.
[[nodiscard]] LeadingDigits leading_digits(const mpz_class &integer, std::size_t wanted);

} // namespace evaluator

#endif
