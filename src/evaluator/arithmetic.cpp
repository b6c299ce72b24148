// SPDX-License-Identifier: GPL-3.0-or-later
// Exact integers and binary64 reals. Wherever an integer or a quotient of integers must
// become a real, it is rounded to the nearest binary64 (ties to even) from its exact value.

#include "arithmetic.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace evaluator {
namespace {

static_assert(sizeof(long) == sizeof(std::int64_t), "GMP's long holds a machine-sized integer");

// Integers of at most this magnitude are exact in binary64.
constexpr std::int64_t exact_in_real = std::int64_t{ 1 } << std::numeric_limits<double>::digits;

constexpr std::int64_t least_small = std::numeric_limits<std::int64_t>::min();

std::size_t bit_length(const mpz_class &integer)
{
    return mpz_sizeinbase(integer.get_mpz_t(), 2);
}

bool exact_as_real(std::int64_t integer)
{
    return integer >= -exact_in_real && integer <= exact_in_real;
}

// The integer as GMP sees it; a machine-sized one is copied into `room`.
const mpz_class &as_big(std::int64_t integer, mpz_class &room)
{
    room = static_cast<long>(integer);
    return room;
}

const mpz_class &as_big(const mpz_class &integer, mpz_class &)
{
    return integer;
}

// Keeps the integer machine-sized whenever it fits, so that what follows stays fast.
void store(Number &value, mpz_class &&integer)
{
    if (mpz_fits_slong_p(integer.get_mpz_t()))
        value = std::int64_t{ integer.get_si() };
    else
        value = std::move(integer);
}

Step bounded(Number &value, mpz_class &&integer)
{
    if (bit_length(integer) > max_integer_bits)
        return Reason::integer_too_large;
    store(value, std::move(integer));
    return std::nullopt;
}

// log2 |integer| for integer != 0, accurate to a few parts in 1e16.
double log2_magnitude(const mpz_class &integer)
{
    long exponent = 0;
    const double fraction = mpz_get_d_2exp(&exponent, integer.get_mpz_t());
    return static_cast<double>(exponent) + std::log2(std::fabs(fraction));
}

// The binary64 nearest to numerator / denominator (denominator != 0), ties to even, with
// the sign IEEE division gives, zero included; nullopt beyond the largest finite binary64.
std::optional<double> nearest_real(const mpz_class &numerator, const mpz_class &denominator)
{
    const int sign = sgn(numerator) * sgn(denominator);
    if (sign == 0)
        return sgn(denominator) < 0 ? -0.0 : 0.0;

    // The quotient lies in (2^(exponent - 1), 2^(exponent + 1)). Its bounds are settled
    // before the magnitudes are copied, so that a huge integer mixed with a real fails
    // without a copy.
    long exponent =
            static_cast<long>(bit_length(numerator)) - static_cast<long>(bit_length(denominator));
    if (exponent > 1024)
        return std::nullopt;
    if (exponent < -1076) // below half the smallest subnormal
        return std::copysign(0.0, sign);
    const mpz_class dividend = abs(numerator);
    const mpz_class divisor = abs(denominator);
    const bool below = exponent >= 0 ? dividend < (divisor << static_cast<mp_bitcnt_t>(exponent))
                                     : (dividend << static_cast<mp_bitcnt_t>(-exponent)) < divisor;
    if (below)
        --exponent;

    // Weight of the last bit kept: 53 significant bits, fewer among the subnormals.
    const long last_place = std::max(exponent - 52, -1074L);
    mpz_class scaled_dividend = dividend;
    mpz_class scaled_divisor = divisor;
    if (last_place < 0)
        scaled_dividend <<= static_cast<mp_bitcnt_t>(-last_place);
    else
        scaled_divisor <<= static_cast<mp_bitcnt_t>(last_place);
    mpz_class quotient;
    mpz_class remainder;
    mpz_tdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), scaled_dividend.get_mpz_t(),
                scaled_divisor.get_mpz_t());
    const int half = cmp(remainder << 1, scaled_divisor);
    if (half > 0 || (half == 0 && mpz_odd_p(quotient.get_mpz_t())))
        ++quotient;

    // quotient <= 2^53 converts exactly, and scaling by a power of two is exact.
    const double magnitude = std::ldexp(quotient.get_d(), static_cast<int>(last_place));
    if (std::isinf(magnitude))
        return std::nullopt;
    return sign < 0 ? -magnitude : magnitude;
}

// A number as a real, the nearest binary64 to it; nullopt beyond the largest finite one.
// One exact rule for each kind of number: a new kind must bring its own rule, where an
// overload set would take it by conversion (a float would pass as a double).
const overloaded as_real{
    // The conversion rounds to nearest, ties to even, the floating-point environment's default.
    [](std::int64_t integer) -> std::optional<double> { return static_cast<double>(integer); },
    // mpz_get_d truncates; mixing needs the nearest binary64.
    [](const mpz_class &integer) -> std::optional<double> {
        if (bit_length(integer) <= std::numeric_limits<double>::digits)
            return integer.get_d();
        return nearest_real(integer, mpz_class(1));
    },
    [](double real) -> std::optional<double> { return real; },
};

std::optional<double> real_of(const Number &value)
{
    return std::visit(as_real, value);
}

// The exact value of a finite binary64 as integer * 2^exponent.
std::pair<mpz_class, int> exact_binary(double real)
{
    int exponent = 0;
    const double fraction = std::frexp(real, &exponent);
    const int digits = std::numeric_limits<double>::digits;
    return { mpz_class(std::ldexp(fraction, digits)), exponent - digits };
}

bool is_zero(const Number &value)
{
    return std::visit(overloaded{
                              [](std::int64_t integer) { return integer == 0; },
                              [](const mpz_class &integer) { return sgn(integer) == 0; },
                              [](double real) { return real == 0; },
                      },
                      value);
}

// Charges an operation on GMP integers with its operands' bits and its result's.
bool affordable(Budget &budget, const mpz_class &left, const mpz_class &right,
                std::size_t result_bits)
{
    return budget.spend(bit_length(left) + bit_length(right) + result_bits);
}

// The kinds of number that stay integers in every operation but a quotient.
template<typename Value>
constexpr bool is_integer = std::is_same_v<Value, std::int64_t> || std::is_same_v<Value, mpz_class>;

// Leaves a real rule's result in its left operand.
Step real_result(const std::variant<double, Reason> &result, Number &left)
{
    return std::visit(overloaded{
                              [&left](double real) -> Step {
                                  left = real;
                                  return std::nullopt;
                              },
                              [](Reason reason) -> Step { return reason; },
                      },
                      result);
}

// An operation has three rules: one for machine-sized integers, which may decline (false)
// and leave its operands to the next; one for GMP integers; one for reals. Integers stay
// integers; as soon as one operand is real, both are.
template<typename Small, typename Big, typename Real>
Step combine(Number &left, const Number &right, Budget &budget, Small small_rule, Big big_rule,
             Real real_rule)
{
    const auto rules = [&](const auto &left_value, const auto &right_value) -> Step {
        using Left = std::decay_t<decltype(left_value)>;
        using Right = std::decay_t<decltype(right_value)>;
        if constexpr (std::is_same_v<Left, std::int64_t> && std::is_same_v<Right, std::int64_t>) {
            if (small_rule(left_value, right_value, left))
                return std::nullopt;
        }
        if constexpr (is_integer<Left> && is_integer<Right>) {
            mpz_class left_room;
            mpz_class right_room;
            return big_rule(as_big(left_value, left_room), as_big(right_value, right_room), left,
                            budget);
        } else {
            const std::optional<double> left_real = as_real(left_value);
            const std::optional<double> right_real = as_real(right_value);
            if (!left_real || !right_real)
                return Reason::too_large_for_real;
            return real_result(real_rule(*left_real, *right_real), left);
        }
    };
    return std::visit(rules, left, right);
}

// The machine-sized rule of +, - and *, from the compiler's overflow-checking operation:
// it declines when the result would not fit 64 bits.
template<typename Overflows>
auto unless_overflow(Overflows overflows)
{
    return [overflows](std::int64_t left, std::int64_t right, Number &result) {
        std::int64_t exact = 0;
        if (overflows(left, right, &exact))
            return false;
        result = exact;
        return true;
    };
}

// The GMP rule of +, - and *: refused before it is computed when its result, of at most
// `result_bits(left, right)` bits, could exceed the size bound or the budget.
template<typename ResultBits, typename Operation>
auto big_unless_too_large(ResultBits result_bits, Operation operation)
{
    return [result_bits, operation](const mpz_class &left, const mpz_class &right, Number &result,
                                    Budget &budget) -> Step {
        const std::size_t bits = result_bits(bit_length(left), bit_length(right));
        // One bit more than the bound is only an estimate's slack: bounded() settles it exactly.
        if (bits > max_integer_bits + 1)
            return Reason::integer_too_large;
        if (!affordable(budget, left, right, bits))
            return Reason::work_budget_spent;
        return bounded(result, operation(left, right));
    };
}

// A sum or difference has at most one bit more than its larger operand.
std::size_t sum_bits(std::size_t left, std::size_t right)
{
    return std::max(left, right) + 1;
}

// A product has at most as many bits as its operands together: a nonzero one has as many
// or one fewer, zero has one.
std::size_t product_bits(std::size_t left, std::size_t right)
{
    return left + right;
}

// floor(dividend / divisor) of the exact quotient of the two binary64 values, which the
// rounded quotient can miss (1 // 0.1 is 9); non-finite operands follow IEEE floor(a / b).
double floor_quotient(double dividend, double divisor)
{
    if (!std::isfinite(dividend) || !std::isfinite(divisor) || dividend == 0)
        return std::floor(dividend / divisor);
    auto [dividend_integer, dividend_exponent] = exact_binary(dividend);
    auto [divisor_integer, divisor_exponent] = exact_binary(divisor);
    const int scale = dividend_exponent - divisor_exponent;
    if (scale > 0)
        dividend_integer <<= static_cast<mp_bitcnt_t>(scale);
    else
        divisor_integer <<= static_cast<mp_bitcnt_t>(-scale);
    mpz_class floor;
    mpz_fdiv_q(floor.get_mpz_t(), dividend_integer.get_mpz_t(), divisor_integer.get_mpz_t());
    if (const std::optional<double> real = as_real(floor))
        return *real;
    return std::copysign(std::numeric_limits<double>::infinity(), sgn(floor));
}

// base ** exponent for |base| >= 2 while |base|^|exponent| fits 64 bits, and as a real
// quotient 1 / |base|^|exponent| while that divisor is exact in binary64. It declines
// beyond those, and for |base| <= 1, whose powers the GMP rule settles whatever the size
// of the exponent.
bool small_power(std::int64_t base, std::int64_t exponent, Number &result)
{
    if ((base >= -1 && base <= 1) || base == least_small)
        return false;
    std::int64_t power = 1;
    std::int64_t square = base < 0 ? -base : base;
    // |exponent| as unsigned, which holds that of the least exponent too.
    const auto magnitude_of_exponent = static_cast<std::uint64_t>(exponent);
    for (std::uint64_t rest = exponent < 0 ? 0 - magnitude_of_exponent : magnitude_of_exponent;
         rest > 0; rest >>= 1) {
        if ((rest & 1) && __builtin_mul_overflow(power, square, &power))
            return false;
        if (rest > 1 && __builtin_mul_overflow(square, square, &square))
            return false;
    }
    const bool negative = base < 0 && (exponent & 1);
    if (exponent >= 0)
        result = negative ? -power : power;
    else if (power <= exact_in_real)
        result = (negative ? -1.0 : 1.0) / static_cast<double>(power);
    else
        return false;
    return true;
}

Step integer_power(const mpz_class &base, const mpz_class &exponent, Number &result, Budget &budget)
{
    const bool odd_exponent = mpz_odd_p(exponent.get_mpz_t());
    // These never grow, whatever the exponent.
    if (sgn(base) == 0) {
        if (sgn(exponent) < 0)
            return Reason::zero_to_negative_power;
        result = std::int64_t{ sgn(exponent) == 0 ? 1 : 0 };
        return std::nullopt;
    }
    if (mpz_cmpabs_ui(base.get_mpz_t(), 1) == 0) {
        const int value = sgn(base) < 0 && odd_exponent ? -1 : 1;
        if (sgn(exponent) < 0)
            result = static_cast<double>(value);
        else
            result = std::int64_t{ value };
        return std::nullopt;
    }

    // |base| >= 2 from here: the size of base^|exponent| is known from log2 |base|.
    const double bits = std::fabs(exponent.get_d()) * log2_magnitude(base);
    if (sgn(exponent) >= 0) {
        // The margin covers the rounding of the estimate; bounded() settles the rest exactly.
        if (bits > static_cast<double>(max_integer_bits) + 1 || !exponent.fits_ulong_p())
            return Reason::integer_too_large;
        if (!affordable(budget, base, exponent, static_cast<std::size_t>(bits)))
            return Reason::work_budget_spent;
        mpz_class power;
        mpz_pow_ui(power.get_mpz_t(), base.get_mpz_t(), exponent.get_ui());
        return bounded(result, std::move(power));
    }
    // 1 / base^|exponent| is below half the smallest subnormal long before the power is costly.
    if (bits > 1100) {
        result = sgn(base) < 0 && odd_exponent ? -0.0 : 0.0;
        return std::nullopt;
    }
    mpz_class power;
    mpz_pow_ui(power.get_mpz_t(), base.get_mpz_t(), mpz_class(-exponent).get_ui());
    result = *nearest_real(mpz_class(1), power);
    return std::nullopt;
}

std::variant<double, Reason> real_power(double base, double exponent)
{
    if (base == 0 && exponent < 0)
        return Reason::zero_to_negative_power;
    const double power = std::pow(base, exponent);
    // From finite operands, a non-finite power is too large for binary64, or (NaN) a
    // negative base to a non-integral exponent.
    if (std::isfinite(base) && std::isfinite(exponent) && !std::isfinite(power))
        return std::isnan(power) ? Reason::power_not_real : Reason::real_power_too_large;
    return power;
}

// For a literal that binary64 cannot hold: whether it is too large rather than too small.
// Such a literal lies beyond 1e308 or below 1e-323, so the sign of the decimal exponent of
// its first nonzero digit tells, however long its digits or its exponent.
bool beyond_largest_real(std::string_view literal)
{
    const std::size_t exponent_start = std::min(literal.find('e'), literal.size());
    const std::string_view significand = literal.substr(0, exponent_start);
    const std::size_t point = std::min(significand.find('.'), significand.size());
    const std::size_t first_nonzero = significand.find_first_of("123456789");
    long long magnitude = first_nonzero < point ? static_cast<long long>(point - first_nonzero - 1)
                                                : -static_cast<long long>(first_nonzero - point);

    std::string_view exponent = literal.substr(std::min(exponent_start + 1, literal.size()));
    const bool negative_exponent = !exponent.empty() && exponent.front() == '-';
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+'))
        exponent.remove_prefix(1);
    // Saturates far beyond any text's digit count, so the sum cannot overflow.
    long long exponent_value = 0;
    for (const char digit : exponent)
        exponent_value = std::min(exponent_value * 10 + (digit - '0'), 1'000'000'000'000LL);
    magnitude += negative_exponent ? -exponent_value : exponent_value;
    return magnitude >= 0;
}

} // namespace

Step add(Number &left, const Number &right, Budget &budget)
{
    return combine(left, right, budget,
                   unless_overflow([](std::int64_t a, std::int64_t b, std::int64_t *sum) {
                       return __builtin_add_overflow(a, b, sum);
                   }),
                   big_unless_too_large(
                           sum_bits,
                           [](const mpz_class &a, const mpz_class &b) { return mpz_class(a + b); }),
                   [](double a, double b) { return a + b; });
}

Step subtract(Number &left, const Number &right, Budget &budget)
{
    return combine(left, right, budget,
                   unless_overflow([](std::int64_t a, std::int64_t b, std::int64_t *difference) {
                       return __builtin_sub_overflow(a, b, difference);
                   }),
                   big_unless_too_large(
                           sum_bits,
                           [](const mpz_class &a, const mpz_class &b) { return mpz_class(a - b); }),
                   [](double a, double b) { return a - b; });
}

Step multiply(Number &left, const Number &right, Budget &budget)
{
    return combine(left, right, budget,
                   unless_overflow([](std::int64_t a, std::int64_t b, std::int64_t *product) {
                       return __builtin_mul_overflow(a, b, product);
                   }),
                   big_unless_too_large(
                           product_bits,
                           [](const mpz_class &a, const mpz_class &b) { return mpz_class(a * b); }),
                   [](double a, double b) { return a * b; });
}

Step divide(Number &left, const Number &right, Budget &budget)
{
    if (is_zero(right))
        return Reason::division_by_zero;
    return combine(
            left, right, budget,
            [](std::int64_t a, std::int64_t b, Number &result) {
                // Exact operands: one IEEE division rounds their quotient, the sign of zero
                // included. Beyond 2^53 an operand may not be exact: declined.
                if (!exact_as_real(a) || !exact_as_real(b))
                    return false;
                result = static_cast<double>(a) / static_cast<double>(b);
                return true;
            },
            [](const mpz_class &a, const mpz_class &b, Number &result, Budget &remaining) -> Step {
                // Scaling the dividend for 53 significant bits doubles its size at most.
                if (!affordable(remaining, a, b, bit_length(a) + bit_length(b)))
                    return Reason::work_budget_spent;
                const std::optional<double> quotient = nearest_real(a, b);
                if (!quotient)
                    return Reason::too_large_for_real;
                result = *quotient;
                return std::nullopt;
            },
            [](double a, double b) { return a / b; });
}

Step floor_divide(Number &left, const Number &right, Budget &budget)
{
    if (is_zero(right))
        return Reason::division_by_zero;
    return combine(
            left, right, budget,
            [](std::int64_t a, std::int64_t b, Number &result) {
                if (a == least_small && b == -1)
                    return false; // 2^63 does not fit 64 bits
                const bool inexact_and_negative = a % b != 0 && (a < 0) != (b < 0);
                result = a / b - (inexact_and_negative ? 1 : 0);
                return true;
            },
            [](const mpz_class &a, const mpz_class &b, Number &result, Budget &remaining) -> Step {
                if (!affordable(remaining, a, b, bit_length(a)))
                    return Reason::work_budget_spent;
                mpz_class floor;
                mpz_fdiv_q(floor.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
                store(result, std::move(floor));
                return std::nullopt;
            },
            floor_quotient);
}

Step raise(Number &base, const Number &exponent, Budget &budget)
{
    return combine(base, exponent, budget, small_power, integer_power, real_power);
}

// In place: a sign costs no copy of a large integer, and nothing is charged for it.
Step negate(Number &operand)
{
    std::visit(overloaded{
                       [&operand](std::int64_t integer) {
                           if (integer == least_small)
                               operand = mpz_class(-mpz_class(static_cast<long>(integer)));
                           else
                               operand = -integer;
                       },
                       [&operand](mpz_class &integer) {
                           mpz_neg(integer.get_mpz_t(), integer.get_mpz_t());
                           // Only 2^63 becomes machine-sized when negated.
                           if (integer.fits_slong_p())
                               operand = std::int64_t{ integer.get_si() };
                       },
                       [](double &real) { real = -real; },
               },
               operand);
    return std::nullopt;
}

Step square_root(Number &operand)
{
    const std::optional<double> real = real_of(operand);
    if (!real)
        return Reason::too_large_for_real;
    if (*real < 0)
        return Reason::negative_square_root;
    operand = std::sqrt(*real);
    return std::nullopt;
}

Step integer_literal(std::string_view digits, Number &value, Budget &budget)
{
    constexpr std::size_t always_small = std::numeric_limits<std::int64_t>::digits10;
    if (digits.size() <= always_small) {
        std::int64_t small = 0;
        for (const char digit : digits)
            small = small * 10 + (digit - '0');
        value = small;
        return std::nullopt;
    }
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    std::int64_t small = 0;
    if (digits.empty()
        || std::from_chars(digits.data(), digits.data() + digits.size(), small).ec == std::errc()) {
        value = small;
        return std::nullopt;
    }
    // A literal of n digits has more than (n - 1) * log2(10) bits: refuse it before converting.
    if (static_cast<double>(digits.size() - 1) * 3.32 > static_cast<double>(max_integer_bits))
        return Reason::integer_too_large;
    if (!budget.spend(digits.size() * 4))
        return Reason::work_budget_spent;
    return bounded(value, mpz_class(std::string(digits)));
}

double real_literal(std::string_view literal)
{
    double value = 0;
    const auto [end, error] =
            std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (error == std::errc::result_out_of_range)
        return beyond_largest_real(literal) ? std::numeric_limits<double>::infinity() : 0.0;
    return value;
}

} // namespace evaluator
