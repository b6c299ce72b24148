// SPDX-License-Identifier: GPL-3.0-or-later
// Values as text: the text form, the trim of a final ".0", and the fitting to a width.

#include "evaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace evaluator {
namespace {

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
    char buffer[32];  // d.dddddddddddddddde-324
    const auto [end, error] =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    return decimal_of_scientific(std::string_view(buffer, end - buffer));
}

// A binary64's exact decimal expansion has at most 767 significant digits: asking for more
// would only add zeros.
constexpr std::size_t most_significant_digits_of_real = 767;

// At most `significant` digits rounded to nearest, ties to even, from the exact binary
// value (std::to_chars with a precision behaves like printf in the C locale).
Decimal rounded_decimal(double magnitude, std::size_t significant)
{
    const std::size_t digits = std::min(significant, most_significant_digits_of_real);
    char buffer[most_significant_digits_of_real + 16];  // d.ddd…e-324
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                            std::chars_format::scientific, static_cast<int>(digits - 1));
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


std::string text_form(const Number& value)
{
    if (const auto* integer = std::get_if<mpz_class>(&value)) {
        // Most integers are small: their digits need not go through GMP's general conversion.
        if (mpz_fits_slong_p(integer->get_mpz_t())) {
            char buffer[24];
            const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, integer->get_si());
            return std::string(buffer, end);
        }
        return integer->get_str();
    }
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
