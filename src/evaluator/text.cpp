// SPDX-License-Identifier: GPL-3.0-or-later
// Values as text: the text form, the trim of a final ".0", and the fitting to a width.

#include "evaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace evaluator {
namespace {

// Significant digits (the first nonzero unless the value is zero) and the decimal
// exponent of the first one. The digits live in a buffer of the caller's.
struct Decimal
{
    std::string_view digits;
    long exponent;
};

// Reads std::to_chars' scientific form d[.ddd]e±xx of a nonnegative value, joining its
// digits in place: the first one moves over the point.
Decimal decimal_of_scientific(char *scientific, const char *end)
{
    // The exponent, at most three digits, ends the text.
    const char *e = end - 1;
    while (*e != 'e')
        --e;
    long exponent = 0;
    for (const char *digit = e + 2; digit < end; ++digit)
        exponent = exponent * 10 + (*digit - '0');
    const auto significand_length = static_cast<std::size_t>(e - scientific);
    Decimal decimal{ std::string_view(scientific, 1), e[1] == '-' ? -exponent : exponent };
    if (significand_length > 1) {
        scientific[1] = scientific[0];
        decimal.digits = std::string_view(scientific + 1, significand_length - 1);
    }
    return decimal;
}

// Room for any binary64 in scientific notation with its shortest digits: d.dddddddddddddddde-324.
using ShortestBuffer = char[32];

// The shortest digits that read back as `magnitude`.
Decimal shortest_decimal(double magnitude, ShortestBuffer &buffer)
{
    const auto [end, error] = std::to_chars(std::begin(buffer), std::end(buffer), magnitude,
                                            std::chars_format::scientific);
    return decimal_of_scientific(buffer, end);
}

// The shortest digits of a magnitude in [1e-4, 1e15) that some decimal of at most 15
// significant digits reads as, found far faster than by the general search. Such a decimal
// is the shortest: two decimals of at most 15 digits never read as the same binary64
// (DBL_DIG), so no shorter one reads as this magnitude. Each candidate, an integer N with
// a number of decimals, is read back by one correctly rounded division N / 10^decimals.
std::optional<Decimal> short_decimal(double magnitude, ShortestBuffer &buffer)
{
    constexpr double fifteen_digits = 1e15;
    if (!(magnitude >= 1e-4 && magnitude < fifteen_digits))
        return std::nullopt;
    double scale = 1; // 10^decimals, exact
    for (long decimals = 0;; ++decimals, scale *= 10) {
        const double scaled = magnitude * scale;
        if (scaled >= fifteen_digits)
            return std::nullopt;
        // Rounded half up, more cheaply than by std::nearbyint: a candidate need not be the
        // nearest integer, since it is read back, and one that is off is refused.
        // NOLINTNEXTLINE(bugprone-incorrect-roundings)
        const auto integer = static_cast<std::int64_t>(scaled + 0.5);
        if (static_cast<double>(integer) / scale != magnitude)
            continue;
        const auto [end, error] = std::to_chars(std::begin(buffer), std::end(buffer), integer);
        const std::string_view all_digits(buffer, static_cast<std::size_t>(end - buffer));
        const std::size_t last_nonzero = all_digits.find_last_not_of('0');
        return Decimal{ all_digits.substr(
                                0, last_nonzero == std::string_view::npos ? 1 : last_nonzero + 1),
                        static_cast<long>(all_digits.size()) - 1 - decimals };
    }
}

// A binary64's exact decimal expansion has at most 767 significant digits: asking for more
// would only add zeros.
constexpr std::size_t most_significant_digits_of_real = 767;

// At most `significant` digits rounded to nearest, ties to even, from the exact binary
// value (std::to_chars with a precision behaves like printf in the C locale).
Decimal rounded_decimal(double magnitude, std::size_t significant, std::string &buffer)
{
    const std::size_t digits = std::min(significant, most_significant_digits_of_real);
    buffer.resize(digits + 16); // d.ddd…e-324
    char *const start = buffer.data();
    const auto [end, error] =
            std::to_chars(start, start + buffer.size(), magnitude, std::chars_format::scientific,
                          static_cast<int>(digits - 1));
    return decimal_of_scientific(start, end);
}

// The first digits of a magnitude, truncated, and what follows them: the magnitude is
// kept * scale + rest, with scale = 10^dropped.
struct Truncated
{
    mpz_class kept;
    mpz_class rest;
    mpz_class scale{ 1 };
    long dropped = 0;
};

// Keeps `significant` digits, or all when there are no more, without spelling out a huge
// integer: the leading digits come from a division by a power of ten, and from a second
// one when the estimated digit count was one too many.
Truncated truncated(const mpz_class &magnitude, std::size_t significant)
{
    Truncated cut;
    cut.dropped = static_cast<long>(mpz_sizeinbase(magnitude.get_mpz_t(), 10))
            - static_cast<long>(significant);
    if (cut.dropped <= 0) {
        cut.kept = magnitude;
        cut.dropped = 0;
        return cut;
    }
    mpz_class lowest_kept; // 10^(significant - 1)
    mpz_ui_pow_ui(lowest_kept.get_mpz_t(), 10, significant - 1);
    mpz_ui_pow_ui(cut.scale.get_mpz_t(), 10, static_cast<unsigned long>(cut.dropped));
    mpz_tdiv_qr(cut.kept.get_mpz_t(), cut.rest.get_mpz_t(), magnitude.get_mpz_t(),
                cut.scale.get_mpz_t());
    if (cut.kept < lowest_kept) {
        --cut.dropped;
        mpz_divexact_ui(cut.scale.get_mpz_t(), cut.scale.get_mpz_t(), 10);
        mpz_tdiv_qr(cut.kept.get_mpz_t(), cut.rest.get_mpz_t(), magnitude.get_mpz_t(),
                    cut.scale.get_mpz_t());
    }
    return cut;
}

// Exact: the leading digits rounded to nearest, ties to even, by what follows them.
Decimal rounded_decimal(const mpz_class &magnitude, std::size_t significant, std::string &buffer)
{
    Truncated cut = truncated(magnitude, significant);
    const int half = cmp(cut.rest << 1, cut.scale);
    if (half > 0 || (half == 0 && mpz_odd_p(cut.kept.get_mpz_t())))
        ++cut.kept;
    buffer = cut.kept.get_str();
    // Rounded up from 99…9, the digits are 100…0, one more than asked for: the exponent
    // counts it, and the digit dropped is a zero.
    const long exponent = cut.dropped + static_cast<long>(buffer.size()) - 1;
    buffer.resize(std::min(buffer.size(), significant));
    return Decimal{ buffer, exponent };
}

std::size_t exponent_digits(long exponent)
{
    std::size_t digits = 1;
    for (unsigned long rest = static_cast<unsigned long>(std::labs(exponent)); rest >= 10;
         rest /= 10)
        ++digits;
    return std::max<std::size_t>(2, digits);
}

// d[.ddd]e±xx, with at least two exponent digits.
std::string exponent_notation(bool negative, const Decimal &decimal)
{
    char exponent[24];
    const auto [exponent_end, error] =
            std::to_chars(std::begin(exponent), std::end(exponent), std::labs(decimal.exponent));
    std::string text = negative ? "-" : "";
    text += decimal.digits.front();
    if (decimal.digits.size() > 1) {
        text += '.';
        text += decimal.digits.substr(1);
    }
    text += decimal.exponent < 0 ? "e-" : "e+";
    if (exponent_end - exponent < 2)
        text += '0';
    return text.append(exponent, exponent_end);
}

// Within the fixed range (decimal exponents -4..15) the text takes at most
// 1 + 17 + 4 + 1 characters.
std::string fixed_notation(bool negative, const Decimal &decimal)
{
    char text[32];
    char *end = text;
    if (negative)
        *end++ = '-';
    if (decimal.exponent < 0) {
        end = std::copy_n("0.000", 1 - decimal.exponent, end);
        end = std::copy(decimal.digits.begin(), decimal.digits.end(), end);
        return std::string(text, end);
    }
    const std::size_t integer_digits = static_cast<std::size_t>(decimal.exponent) + 1;
    const std::string_view digits = decimal.digits;
    end = std::copy_n(digits.begin(), std::min(integer_digits, digits.size()), end);
    if (digits.size() <= integer_digits) {
        end = std::fill_n(end, integer_digits - digits.size(), '0');
        end = std::copy_n(".0", 2, end);
        return std::string(text, end);
    }
    *end++ = '.';
    end = std::copy(digits.begin() + static_cast<std::ptrdiff_t>(integer_digits), digits.end(),
                    end);
    return std::string(text, end);
}

std::string real_text(double real)
{
    if (std::isnan(real))
        return "nan";
    if (std::isinf(real))
        return real < 0 ? "-inf" : "inf";
    ShortestBuffer buffer;
    const double magnitude = std::fabs(real);
    const std::optional<Decimal> few_digits = short_decimal(magnitude, buffer);
    const Decimal decimal = few_digits ? *few_digits : shortest_decimal(magnitude, buffer);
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

template<typename Magnitude>
std::string fitted_exponent_notation(bool negative, const Magnitude &magnitude, long exponent,
                                     std::size_t width)
{
    std::string buffer;
    Decimal decimal = rounded_decimal(
            magnitude, significant_digits_fitting(width, negative, exponent), buffer);
    // Rounding up or an estimated exponent may change how many digits the exponent takes.
    if (exponent_digits(decimal.exponent) != exponent_digits(exponent))
        decimal = rounded_decimal(
                magnitude, significant_digits_fitting(width, negative, decimal.exponent), buffer);
    const std::size_t last_nonzero = decimal.digits.find_last_not_of('0');
    decimal.digits =
            decimal.digits.substr(0, last_nonzero == std::string_view::npos ? 1 : last_nonzero + 1);
    return exponent_notation(negative, decimal);
}

std::string fitted_exponent_notation(const mpz_class &integer, std::size_t width)
{
    const long estimated_exponent = static_cast<long>(mpz_sizeinbase(integer.get_mpz_t(), 10)) - 1;
    return fitted_exponent_notation(sgn(integer) < 0, mpz_class(abs(integer)), estimated_exponent,
                                    width);
}

std::string fitted_exponent_notation(double real, std::size_t width)
{
    const double magnitude = std::fabs(real);
    ShortestBuffer buffer;
    return fitted_exponent_notation(std::signbit(real), magnitude,
                                    shortest_decimal(magnitude, buffer).exponent, width);
}

} // namespace

std::string text_form(const Number &value)
{
    return std::visit(overloaded{
                              [](std::int64_t integer) {
                                  char buffer[24]; // -9223372036854775808
                                  const auto [end, error] = std::to_chars(
                                          std::begin(buffer), std::end(buffer), integer);
                                  return std::string(buffer, end);
                              },
                              [](const mpz_class &integer) { return integer.get_str(); },
                              [](double real) { return real_text(real); },
                      },
                      value);
}

std::string trim_trailing_zero(std::string text)
{
    const std::string_view zero = ".0";
    if (text.size() >= zero.size()
        && text.compare(text.size() - zero.size(), zero.size(), zero) == 0)
        text.resize(text.size() - zero.size());
    return text;
}

std::string fitted(const Number &value, const std::string &text, std::size_t width)
{
    if (text.size() <= width)
        return text;
    const std::size_t point = text.find('.');
    if (point != std::string::npos && point <= width && text.find('e') == std::string::npos)
        return text.substr(0, width);
    return std::visit(overloaded{
                              [width](std::int64_t integer) {
                                  return fitted_exponent_notation(
                                          mpz_class(static_cast<long>(integer)), width);
                              },
                              [width](const mpz_class &integer) {
                                  return fitted_exponent_notation(integer, width);
                              },
                              // inf, -inf and nan have no other form.
                              [width, &text](double real) {
                                  return std::isfinite(real) ? fitted_exponent_notation(real, width)
                                                             : text;
                              },
                      },
                      value);
}

std::string text_form(const Number &value, TrailingZero zero)
{
    std::string text = text_form(value);
    return zero == TrailingZero::trim ? trim_trailing_zero(std::move(text)) : text;
}

FittedText fitted_text(const Number &value, std::size_t width, TrailingZero zero)
{
    const auto fitted_text_form = [&value, width, zero] {
        std::string text = text_form(value, zero);
        const bool shortened = text.size() > width;
        return FittedText{ fitted(value, text, width), shortened };
    };
    return std::visit(
            overloaded{
                    [&](std::int64_t) { return fitted_text_form(); },
                    // A huge integer that cannot fit is never spelled out in full.
                    [&](const mpz_class &integer) {
                        // The digit count estimate is at most one too many.
                        const std::size_t least_length = mpz_sizeinbase(integer.get_mpz_t(), 10) - 1
                                + (sgn(integer) < 0 ? 1 : 0);
                        if (least_length > width)
                            return FittedText{ fitted_exponent_notation(integer, width), true };
                        return fitted_text_form();
                    },
                    [&](double) { return fitted_text_form(); },
            },
            value);
}

LeadingDigits leading_digits(const mpz_class &integer, std::size_t wanted)
{
    const Truncated cut = truncated(abs(integer), wanted);
    std::string digits = cut.kept.get_str();
    const std::size_t count = digits.size() + static_cast<std::size_t>(cut.dropped);
    return LeadingDigits{ std::move(digits), count };
}

} // namespace evaluator
