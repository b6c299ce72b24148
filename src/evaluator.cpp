// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace evaluator {
namespace {

// ---------------------------------------------------------------------------
// Exact arithmetic helpers

std::size_t bit_length(const mpz_class& integer)
{
    return mpz_sizeinbase(integer.get_mpz_t(), 2);
}

Outcome bounded(mpz_class integer)
{
    if (bit_length(integer) > max_integer_bits)
        return Failure::other;
    return Number(std::move(integer));
}

// log2 |integer| for integer != 0, accurate to a few parts in 1e16.
double log2_magnitude(const mpz_class& integer)
{
    long exponent = 0;
    const double fraction = mpz_get_d_2exp(&exponent, integer.get_mpz_t());
    return static_cast<double>(exponent) + std::log2(std::fabs(fraction));
}

// The binary64 nearest to numerator / denominator (denominator != 0), ties to even;
// nullopt when that is beyond the largest finite binary64. An exact zero is +0.0; a
// nonzero quotient too small for binary64 keeps its sign.
std::optional<double> nearest_real(const mpz_class& numerator, const mpz_class& denominator)
{
    const int sign = sgn(numerator) * sgn(denominator);
    if (sign == 0)
        return 0.0;
    const mpz_class dividend = abs(numerator);
    const mpz_class divisor = abs(denominator);

    // The quotient lies in (2^(exponent - 1), 2^(exponent + 1)).
    long exponent = static_cast<long>(bit_length(dividend)) - static_cast<long>(bit_length(divisor));
    if (exponent > 1024)
        return std::nullopt;
    if (exponent < -1076)  // below half the smallest subnormal
        return std::copysign(0.0, sign);
    const bool below = exponent >= 0 ? dividend < (divisor << exponent) : (dividend << -exponent) < divisor;
    if (below)
        --exponent;

    // Weight of the last bit kept: 53 significant bits, fewer among the subnormals.
    const long last_place = std::max(exponent - 52, -1074L);
    mpz_class scaled_dividend = dividend;
    mpz_class scaled_divisor = divisor;
    if (last_place < 0)
        scaled_dividend <<= -last_place;
    else
        scaled_divisor <<= last_place;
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

// mpz_get_d truncates; mixing needs the nearest binary64.
std::optional<double> nearest_real(const mpz_class& integer)
{
    if (bit_length(integer) <= std::numeric_limits<double>::digits)
        return integer.get_d();
    return nearest_real(integer, mpz_class(1));
}

std::optional<double> as_real(const Number& number)
{
    if (const auto* real = std::get_if<double>(&number))
        return *real;
    return nearest_real(std::get<mpz_class>(number));
}

// The exact value of a finite binary64 as integer * 2^exponent.
std::pair<mpz_class, int> exact_binary(double real)
{
    int exponent = 0;
    const double fraction = std::frexp(real, &exponent);
    const int digits = std::numeric_limits<double>::digits;
    return {mpz_class(std::ldexp(fraction, digits)), exponent - digits};
}

bool is_zero(const Number& number)
{
    if (const auto* real = std::get_if<double>(&number))
        return *real == 0;
    return sgn(std::get<mpz_class>(number)) == 0;
}

// ---------------------------------------------------------------------------
// Operations

// Integers stay integers; as soon as one operand is real, both are.
template <typename IntegerRule, typename RealRule>
Outcome combine(const Number& left, const Number& right, IntegerRule integer_rule, RealRule real_rule)
{
    const auto* left_integer = std::get_if<mpz_class>(&left);
    const auto* right_integer = std::get_if<mpz_class>(&right);
    if (left_integer && right_integer)
        return integer_rule(*left_integer, *right_integer);
    const std::optional<double> left_real = as_real(left);
    const std::optional<double> right_real = as_real(right);
    if (!left_real || !right_real)
        return Failure::other;
    return real_rule(*left_real, *right_real);
}

Outcome sum(const Number& left, const Number& right)
{
    return combine(
            left, right, [](const mpz_class& a, const mpz_class& b) { return bounded(a + b); },
            [](double a, double b) -> Outcome { return Number(a + b); });
}

Outcome difference(const Number& left, const Number& right)
{
    return combine(
            left, right, [](const mpz_class& a, const mpz_class& b) { return bounded(a - b); },
            [](double a, double b) -> Outcome { return Number(a - b); });
}

Outcome product(const Number& left, const Number& right)
{
    return combine(
            left, right,
            [](const mpz_class& a, const mpz_class& b) -> Outcome {
                // A nonzero product has at least this many bits; a zero one has one bit.
                if (bit_length(a) + bit_length(b) - 1 > max_integer_bits)
                    return Failure::other;
                return bounded(a * b);
            },
            [](double a, double b) -> Outcome { return Number(a * b); });
}

Outcome quotient(const Number& left, const Number& right)
{
    if (is_zero(right))
        return Failure::division_by_zero;
    return combine(
            left, right,
            [](const mpz_class& a, const mpz_class& b) -> Outcome {
                if (const std::optional<double> real = nearest_real(a, b))
                    return Number(*real);
                return Failure::other;
            },
            [](double a, double b) -> Outcome { return Number(a / b); });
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
        dividend_integer <<= scale;
    else
        divisor_integer <<= -scale;
    mpz_class floor;
    mpz_fdiv_q(floor.get_mpz_t(), dividend_integer.get_mpz_t(), divisor_integer.get_mpz_t());
    if (const std::optional<double> real = nearest_real(floor))
        return *real;
    return std::copysign(std::numeric_limits<double>::infinity(), sgn(floor));
}

Outcome floor_quotient(const Number& left, const Number& right)
{
    if (is_zero(right))
        return Failure::division_by_zero;
    return combine(
            left, right,
            [](const mpz_class& a, const mpz_class& b) -> Outcome {
                mpz_class floor;
                mpz_fdiv_q(floor.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
                return Number(std::move(floor));
            },
            [](double a, double b) -> Outcome { return Number(floor_quotient(a, b)); });
}

Outcome integer_power(const mpz_class& base, const mpz_class& exponent)
{
    const bool odd_exponent = mpz_odd_p(exponent.get_mpz_t());
    // These never grow, whatever the exponent.
    if (sgn(base) == 0) {
        if (sgn(exponent) < 0)
            return Failure::division_by_zero;
        return Number(mpz_class(sgn(exponent) == 0 ? 1 : 0));
    }
    if (abs(base) == 1) {
        const int value = sgn(base) < 0 && odd_exponent ? -1 : 1;
        if (sgn(exponent) < 0)
            return Number(static_cast<double>(value));
        return Number(mpz_class(value));
    }

    // |base| >= 2 from here: the size of base^|exponent| is known from log2 |base|.
    const double bits = std::fabs(exponent.get_d()) * log2_magnitude(base);
    if (sgn(exponent) >= 0) {
        // The margin covers the rounding of the estimate; bounded() settles the rest exactly.
        if (bits > static_cast<double>(max_integer_bits) + 1 || !exponent.fits_ulong_p())
            return Failure::other;
        mpz_class power;
        mpz_pow_ui(power.get_mpz_t(), base.get_mpz_t(), exponent.get_ui());
        return bounded(std::move(power));
    }
    // 1 / base^|exponent| is below half the smallest subnormal long before the power is costly.
    if (bits > 1100)
        return Number(sgn(base) < 0 && odd_exponent ? -0.0 : 0.0);
    mpz_class power;
    mpz_pow_ui(power.get_mpz_t(), base.get_mpz_t(), mpz_class(-exponent).get_ui());
    return Number(*nearest_real(mpz_class(1), power));
}

Outcome real_power(double base, double exponent)
{
    if (base == 0 && exponent < 0)
        return Failure::division_by_zero;
    const double power = std::pow(base, exponent);
    const bool finite_operands = std::isfinite(base) && std::isfinite(exponent);
    // From finite operands, NaN means a negative base to a non-integral exponent.
    if (finite_operands && !std::isfinite(power))
        return Failure::other;
    return Number(power);
}

Outcome power(const Number& base, const Number& exponent)
{
    return combine(base, exponent, integer_power, real_power);
}

Outcome negation(const Number& operand)
{
    if (const auto* real = std::get_if<double>(&operand))
        return Number(-*real);
    return Number(mpz_class(-std::get<mpz_class>(operand)));
}

Outcome square_root(const Number& operand)
{
    const std::optional<double> real = as_real(operand);
    if (!real || *real < 0)
        return Failure::other;
    return Number(std::sqrt(*real));
}

// ---------------------------------------------------------------------------
// Literals

Outcome integer_value(std::string_view digits)
{
    // Only a literal of zeros may start with a zero.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty())
        return Number(mpz_class(0));
    unsigned long small = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), small);
    if (error == std::errc())
        return Number(mpz_class(small));
    // A literal of n digits has more than (n - 1) * log2(10) bits: refuse it before converting.
    if (static_cast<double>(digits.size() - 1) * 3.32 > static_cast<double>(max_integer_bits))
        return Failure::other;
    return bounded(mpz_class(std::string(digits)));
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

// The correctly rounded binary64 of the literal's decimal value.
double real_value(std::string_view literal)
{
    double value = 0;
    const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (error == std::errc::result_out_of_range)
        return beyond_largest_real(literal) ? std::numeric_limits<double>::infinity() : 0.0;
    return value;
}

// ---------------------------------------------------------------------------
// Computation: runs the steps the parser emits, in text order

enum class Step {
    integer,
    real,
    name,
    negate,
    add,
    subtract,
    multiply,
    divide,
    floor_divide,
    raise,
    square_root,
    refuse_call,
};

class Computation {
public:
    void apply(Step step, std::string_view text)
    {
        // The first failure is the outcome; the rest of the text is not computed.
        if (failure_)
            return;
        switch (step) {
        case Step::integer:
            return push(integer_value(text));
        case Step::real:
            return push(Number(real_value(text)));
        case Step::name:
            // sqrt is the only name, and it is no value.
        case Step::refuse_call:
            failure_ = Failure::other;
            return;
        case Step::negate:
            return replace_top(negation);
        case Step::square_root:
            return replace_top(square_root);
        case Step::add:
            return combine_top(sum);
        case Step::subtract:
            return combine_top(difference);
        case Step::multiply:
            return combine_top(product);
        case Step::divide:
            return combine_top(quotient);
        case Step::floor_divide:
            return combine_top(floor_quotient);
        case Step::raise:
            return combine_top(power);
        }
    }

    Outcome outcome()
    {
        if (failure_)
            return *failure_;
        return std::move(values_.back());
    }

private:
    void push(Outcome outcome)
    {
        if (auto* number = std::get_if<Number>(&outcome))
            values_.push_back(std::move(*number));
        else
            failure_ = std::get<Failure>(outcome);
    }

    void replace_top(Outcome (*operation)(const Number&))
    {
        Number operand = std::move(values_.back());
        values_.pop_back();
        push(operation(operand));
    }

    void combine_top(Outcome (*operation)(const Number&, const Number&))
    {
        Number right = std::move(values_.back());
        values_.pop_back();
        Number left = std::move(values_.back());
        values_.pop_back();
        push(operation(left, right));
    }

    std::vector<Number> values_;
    std::optional<Failure> failure_;
};

// ---------------------------------------------------------------------------
// Tokens

enum class Token {
    integer,
    real,
    name,
    plus,
    minus,
    star,
    double_star,
    slash,
    double_slash,
    open,
    close,
    end,
    invalid,
};

struct Lexeme {
    Token token;
    std::string_view text;
};

bool is_digit(char character)
{
    return character >= '0' && character <= '9';
}

bool is_letter(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           character == '_';
}

std::size_t skip_digits(std::string_view text, std::size_t position)
{
    while (position < text.size() && is_digit(text[position]))
        ++position;
    return position;
}

// number := digits ["." [digits]] [exponent] | "." digits [exponent]
// exponent := "e" ["+" | "-"] digits
Lexeme scan_number(std::string_view text, std::size_t start)
{
    const Lexeme invalid{Token::invalid, text.substr(start, 1)};
    std::size_t end = skip_digits(text, start);
    const std::size_t integer_digits = end - start;
    bool real = false;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fraction_end = skip_digits(text, end + 1);
        if (integer_digits == 0 && fraction_end == end + 1)
            return invalid;
        real = true;
        end = fraction_end;
    }
    if (end < text.size() && text[end] == 'e') {
        std::size_t digits_start = end + 1;
        if (digits_start < text.size() && (text[digits_start] == '+' || text[digits_start] == '-'))
            ++digits_start;
        end = skip_digits(text, digits_start);
        if (end == digits_start)
            return invalid;
        real = true;
    }
    const std::string_view literal = text.substr(start, end - start);
    if (real)
        return {Token::real, literal};
    if (literal.size() > 1 && literal.front() == '0' &&
        literal.find_first_not_of('0') != std::string_view::npos)
        return invalid;
    return {Token::integer, literal};
}

// Operators are read longest first: "**" before "*", "//" before "/".
Lexeme scan(std::string_view text, std::size_t position)
{
    if (position == text.size())
        return {Token::end, {}};
    const char character = text[position];
    const bool doubled = position + 1 < text.size() && text[position + 1] == character;
    switch (character) {
    case '+':
        return {Token::plus, text.substr(position, 1)};
    case '-':
        return {Token::minus, text.substr(position, 1)};
    case '*':
        return doubled ? Lexeme{Token::double_star, text.substr(position, 2)}
                       : Lexeme{Token::star, text.substr(position, 1)};
    case '/':
        return doubled ? Lexeme{Token::double_slash, text.substr(position, 2)}
                       : Lexeme{Token::slash, text.substr(position, 1)};
    case '(':
        return {Token::open, text.substr(position, 1)};
    case ')':
        return {Token::close, text.substr(position, 1)};
    default:
        break;
    }
    if (is_digit(character) || character == '.')
        return scan_number(text, position);
    if (is_letter(character)) {
        std::size_t end = position + 1;
        while (end < text.size() && (is_letter(text[end]) || is_digit(text[end])))
            ++end;
        return {Token::name, text.substr(position, end - position)};
    }
    return {Token::invalid, text.substr(position, 1)};
}

std::optional<Step> additive_step(Token token)
{
    switch (token) {
    case Token::plus:
        return Step::add;
    case Token::minus:
        return Step::subtract;
    default:
        return std::nullopt;
    }
}

std::optional<Step> multiplicative_step(Token token)
{
    switch (token) {
    case Token::star:
        return Step::multiply;
    case Token::slash:
        return Step::divide;
    case Token::double_slash:
        return Step::floor_divide;
    default:
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------
// Parser: one function per precedence level, loosest first. Each emits its steps in
// postfix order, so that a computation following them computes left to right. Without
// a computation it only checks the text. `depth` counts the enclosing parentheses,
// prefix signs and powers: every recursion goes through sum() or unary(), which refuse
// to go deeper than max_nesting_depth.

class Parser {
public:
    Parser(std::string_view text, Computation* computation) : text_(text), computation_(computation)
    {
        advance();
    }

    // text := sum end
    std::optional<Failure> text()
    {
        if (auto failure = sum(0))
            return failure;
        if (next_.token != Token::end)
            return Failure::malformed;
        return std::nullopt;
    }

private:
    // sum := product { ("+" | "-") product }
    std::optional<Failure> sum(std::size_t depth)
    {
        if (depth > max_nesting_depth)
            return Failure::other;
        if (auto failure = product(depth))
            return failure;
        while (const std::optional<Step> step = additive_step(next_.token)) {
            advance();
            if (auto failure = product(depth))
                return failure;
            emit(*step);
        }
        return std::nullopt;
    }

    // product := unary { ("*" | "/" | "//") unary }
    std::optional<Failure> product(std::size_t depth)
    {
        if (auto failure = unary(depth))
            return failure;
        while (const std::optional<Step> step = multiplicative_step(next_.token)) {
            advance();
            if (auto failure = unary(depth))
                return failure;
            emit(*step);
        }
        return std::nullopt;
    }

    // unary := ("+" | "-") unary | power
    std::optional<Failure> unary(std::size_t depth)
    {
        if (depth > max_nesting_depth)
            return Failure::other;
        if (next_.token != Token::plus && next_.token != Token::minus)
            return power(depth);
        const bool negative = next_.token == Token::minus;
        advance();
        if (auto failure = unary(depth + 1))
            return failure;
        if (negative)
            emit(Step::negate);
        return std::nullopt;
    }

    // power := call ["**" unary]
    std::optional<Failure> power(std::size_t depth)
    {
        if (auto failure = call(depth))
            return failure;
        if (next_.token != Token::double_star)
            return std::nullopt;
        advance();
        if (auto failure = unary(depth + 1))
            return failure;
        emit(Step::raise);
        return std::nullopt;
    }

    // call := primary { "(" [sum] ")" }
    // Only the name sqrt followed by its argument is a function. Calling anything else
    // fails once the callee is computed, before its argument is.
    std::optional<Failure> call(std::size_t depth)
    {
        bool callable = next_.token == Token::name && next_.text == "sqrt" &&
                        scan(text_, position_).token == Token::open;
        if (callable)
            advance();
        else if (auto failure = primary(depth))
            return failure;
        while (next_.token == Token::open) {
            advance();
            const bool has_argument = next_.token != Token::close;
            if (!callable || !has_argument)
                emit(Step::refuse_call);
            if (has_argument) {
                if (auto failure = sum(depth + 1))
                    return failure;
            }
            if (auto failure = close())
                return failure;
            if (callable && has_argument)
                emit(Step::square_root);
            callable = false;
        }
        return std::nullopt;
    }

    // primary := integer | real | name | "(" sum ")"
    std::optional<Failure> primary(std::size_t depth)
    {
        switch (next_.token) {
        case Token::integer:
            emit(Step::integer, next_.text);
            break;
        case Token::real:
            emit(Step::real, next_.text);
            break;
        case Token::name:
            emit(Step::name, next_.text);
            break;
        case Token::open:
            advance();
            if (auto failure = sum(depth + 1))
                return failure;
            return close();
        default:
            return Failure::malformed;
        }
        advance();
        return std::nullopt;
    }

    std::optional<Failure> close()
    {
        if (next_.token != Token::close)
            return Failure::malformed;
        advance();
        return std::nullopt;
    }

    void advance()
    {
        next_ = scan(text_, position_);
        position_ += next_.text.size();
    }

    void emit(Step step, std::string_view text = {})
    {
        if (computation_)
            computation_->apply(step, text);
    }

    std::string_view text_;
    Computation* computation_;
    std::size_t position_ = 0;
    Lexeme next_{Token::end, {}};
};

// ---------------------------------------------------------------------------
// Text

// Significant digits (the first nonzero unless the value is zero) and the decimal
// exponent of the first one.
struct Decimal {
    std::string digits;
    long exponent;
};

// Reads std::to_chars' scientific form of a nonnegative value: d[.ddd]e±xx.
Decimal decimal_of_scientific(std::string_view scientific)
{
    const std::size_t e = scientific.find('e');
    Decimal decimal{std::string(scientific.substr(0, 1)), 0};
    if (e > 1)
        decimal.digits += scientific.substr(2, e - 2);
    std::string_view exponent = scientific.substr(e + 1);
    const bool negative = exponent.front() == '-';
    exponent.remove_prefix(1);
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), decimal.exponent);
    if (negative)
        decimal.exponent = -decimal.exponent;
    return decimal;
}

// The shortest digits that read back as `magnitude`.
Decimal shortest_decimal(double magnitude)
{
    char buffer[128];
    const auto [end, error] =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    return decimal_of_scientific(std::string_view(buffer, end - buffer));
}

// `significant` digits rounded to nearest, ties to even, from the exact binary value
// (std::to_chars with a precision behaves like printf in the C locale).
Decimal rounded_decimal(double magnitude, std::size_t significant)
{
    char buffer[128];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                            std::chars_format::scientific, static_cast<int>(significant - 1));
    return decimal_of_scientific(std::string_view(buffer, end - buffer));
}

// Exact, without spelling out a huge integer: its leading digits come from one division
// by a power of ten.
Decimal rounded_decimal(const mpz_class& magnitude, std::size_t significant)
{
    // The estimate of the digit count is exact or one too many.
    long dropped =
            static_cast<long>(mpz_sizeinbase(magnitude.get_mpz_t(), 10)) - static_cast<long>(significant);
    if (dropped <= 0) {
        std::string digits = magnitude.get_str();
        const long exponent = static_cast<long>(digits.size()) - 1;
        return Decimal{std::move(digits), exponent};
    }
    mpz_class lowest_kept;  // 10^(significant - 1)
    mpz_ui_pow_ui(lowest_kept.get_mpz_t(), 10, significant - 1);
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(dropped));
    mpz_class kept;
    mpz_class rest;
    mpz_tdiv_qr(kept.get_mpz_t(), rest.get_mpz_t(), magnitude.get_mpz_t(), scale.get_mpz_t());
    if (kept < lowest_kept) {
        --dropped;
        mpz_divexact_ui(scale.get_mpz_t(), scale.get_mpz_t(), 10);
        mpz_tdiv_qr(kept.get_mpz_t(), rest.get_mpz_t(), magnitude.get_mpz_t(), scale.get_mpz_t());
    }
    const int half = cmp(rest << 1, scale);
    if (half > 0 || (half == 0 && mpz_odd_p(kept.get_mpz_t()))) {
        ++kept;
        if (kept == lowest_kept * 10) {
            kept = lowest_kept;
            ++dropped;
        }
    }
    return Decimal{kept.get_str(), dropped + static_cast<long>(significant) - 1};
}

std::size_t exponent_digits(long exponent)
{
    return std::max<std::size_t>(2, std::to_string(std::labs(exponent)).size());
}

// d[.ddd]e±xx, with at least two exponent digits.
std::string exponent_notation(bool negative, const Decimal& decimal)
{
    std::string text = negative ? "-" : "";
    text += decimal.digits.front();
    if (decimal.digits.size() > 1) {
        text += '.';
        text.append(decimal.digits, 1);
    }
    text += decimal.exponent < 0 ? "e-" : "e+";
    const std::string exponent = std::to_string(std::labs(decimal.exponent));
    if (exponent.size() < 2)
        text += '0';
    return text + exponent;
}

std::string fixed_notation(bool negative, const Decimal& decimal)
{
    std::string text = negative ? "-" : "";
    if (decimal.exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-decimal.exponent - 1), '0');
        return text + decimal.digits;
    }
    const std::size_t integer_digits = static_cast<std::size_t>(decimal.exponent) + 1;
    std::string digits = decimal.digits;
    if (digits.size() <= integer_digits)
        digits.resize(integer_digits + 1, '0');
    text.append(digits, 0, integer_digits);
    text += '.';
    return text.append(digits, integer_digits);
}

std::string real_text(double real)
{
    if (std::isnan(real))
        return "nan";
    if (std::isinf(real))
        return real < 0 ? "-inf" : "inf";
    const Decimal decimal = shortest_decimal(std::fabs(real));
    if (decimal.exponent >= -4 && decimal.exponent <= 15)
        return fixed_notation(std::signbit(real), decimal);
    return exponent_notation(std::signbit(real), decimal);
}

// The most significant digits of d.ddde±xx that fit `width`, never fewer than one.
std::size_t significant_digits_fitting(std::size_t width, bool negative, long exponent)
{
    const std::size_t other_characters = (negative ? 1 : 0) + 2 + exponent_digits(exponent);
    const std::size_t room = width > other_characters ? width - other_characters : 0;
    // A second digit brings the point with it.
    return room >= 3 ? room - 1 : 1;
}

template <typename Magnitude>
std::string fitted_exponent_notation(bool negative, const Magnitude& magnitude, long exponent,
                                     std::size_t width)
{
    Decimal decimal = rounded_decimal(magnitude, significant_digits_fitting(width, negative, exponent));
    // Rounding up or an estimated exponent may change how many digits the exponent takes.
    if (exponent_digits(decimal.exponent) != exponent_digits(exponent))
        decimal = rounded_decimal(magnitude, significant_digits_fitting(width, negative, decimal.exponent));
    const std::size_t last_nonzero = decimal.digits.find_last_not_of('0');
    decimal.digits.resize(last_nonzero == std::string::npos ? 1 : last_nonzero + 1);
    return exponent_notation(negative, decimal);
}

std::string fitted_exponent_notation(const Number& value, std::size_t width)
{
    if (const auto* integer = std::get_if<mpz_class>(&value)) {
        const long estimated_exponent = static_cast<long>(mpz_sizeinbase(integer->get_mpz_t(), 10)) - 1;
        return fitted_exponent_notation(sgn(*integer) < 0, mpz_class(abs(*integer)), estimated_exponent,
                                        width);
    }
    const double real = std::get<double>(value);
    const double magnitude = std::fabs(real);
    return fitted_exponent_notation(std::signbit(real), magnitude, shortest_decimal(magnitude).exponent,
                                    width);
}

}  // namespace

Outcome evaluate(std::string_view expression)
{
    try {
        // The whole text is read before anything is computed, so that a malformed text
        // is reported as malformed whatever failure its computation would meet first.
        if (const std::optional<Failure> failure = Parser(expression, nullptr).text())
            return *failure;
        Computation computation;
        // Known to be well-formed by now: the computation holds the outcome.
        static_cast<void>(Parser(expression, &computation).text());
        return computation.outcome();
    } catch (...) {
        return Failure::other;
    }
}

std::string text_form(const Number& value)
{
    if (const auto* integer = std::get_if<mpz_class>(&value))
        return integer->get_str();
    return real_text(std::get<double>(value));
}

std::string trim_trailing_zero(std::string text)
{
    const std::string_view zero = ".0";
    if (text.size() >= zero.size() && text.compare(text.size() - zero.size(), zero.size(), zero) == 0)
        text.resize(text.size() - zero.size());
    return text;
}

std::string fitted(const Number& value, const std::string& text, std::size_t width)
{
    if (text.size() <= width)
        return text;
    const std::size_t point = text.find('.');
    if (point != std::string::npos && point <= width && text.find('e') == std::string::npos)
        return text.substr(0, width);
    if (const auto* real = std::get_if<double>(&value); real && !std::isfinite(*real))
        return text;
    return fitted_exponent_notation(value, width);
}

std::string fitted_text(const Number& value, std::size_t width, TrailingZero zero)
{
    if (const auto* integer = std::get_if<mpz_class>(&value)) {
        // The digit count estimate is at most one too many.
        const std::size_t least_length =
                mpz_sizeinbase(integer->get_mpz_t(), 10) - 1 + (sgn(*integer) < 0 ? 1 : 0);
        if (least_length > width)
            return fitted_exponent_notation(value, width);
    }
    std::string text = text_form(value);
    if (zero == TrailingZero::trim)
        text = trim_trailing_zero(std::move(text));
    return fitted(value, text, width);
}

}  // namespace evaluator
