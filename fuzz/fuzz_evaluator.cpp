// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the evaluator with arbitrary bytes and checks what must hold for every text.

#include "arithmetic.h"
#include "evaluator.h"
#include "keypad.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using evaluator::Fault;
using evaluator::Number;
using evaluator::Outcome;
using evaluator::overloaded;

void require(bool holds, const char *property, std::string_view text)
{
    if (holds)
        return;
    std::fprintf(stderr, "%s does not hold for \"%.*s\"\n", property, static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

// A real's bits, which tell -0.0 from 0.0.
std::uint64_t bits_of(double real)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &real, sizeof bits);
    return bits;
}

// Same kind and same value; an integer that fits 64 bits is always held as a machine integer.
bool identical(const Number &a, const Number &b)
{
    return a.index() == b.index()
            && std::visit(overloaded{
                                  [&b](std::int64_t integer) {
                                      return integer == std::get<std::int64_t>(b);
                                  },
                                  [&b](const mpz_class &integer) {
                                      return integer == std::get<mpz_class>(b);
                                  },
                                  [&b](double real) {
                                      return bits_of(real) == bits_of(std::get<double>(b));
                                  },
                          },
                          a);
}

bool identical(const Outcome &a, const Outcome &b)
{
    return a.index() == b.index()
            && std::visit(overloaded{
                                  [&b](const Number &value) {
                                      return identical(value, std::get<Number>(b));
                                  },
                                  [&b](const Fault &fault) {
                                      const Fault &other = std::get<Fault>(b);
                                      return fault.reason == other.reason && fault.at == other.at
                                              && fault.length == other.length;
                                  },
                          },
                          a);
}

bool finite(const Number &value)
{
    return std::visit(overloaded{
                              [](std::int64_t) { return true; },
                              [](const mpz_class &) { return true; },
                              [](double real) { return std::isfinite(real) != 0; },
                      },
                      value);
}

// The value as a real, for comparing with a text in exponent notation; a huge integer may
// give infinity.
double approximately(const Number &value)
{
    return std::visit(overloaded{
                              [](std::int64_t integer) { return static_cast<double>(integer); },
                              [](const mpz_class &integer) { return integer.get_d(); },
                              [](double real) { return real; },
                      },
                      value);
}

// How far exponent notation with these digits may stray from the value: half a unit of
// its last digit is at most this, plus the rounding of the text to binary64.
bool close(double value, double read, const std::string &exponent_notation)
{
    const std::size_t digits = exponent_notation.find('e')
            - std::strspn(exponent_notation.c_str(), "-")
            - (exponent_notation.find('.') == std::string::npos ? 0 : 1);
    const double tolerance = std::fabs(value) * std::pow(10.0, 1 - static_cast<double>(digits));
    // Rounded to fewer digits, a value near the largest binary64 may read back as infinity.
    if (std::isinf(read))
        return std::fabs(value) + tolerance >= DBL_MAX;
    return std::fabs(read - value) <= tolerance + DBL_TRUE_MIN;
}

// The machine-sized rules give what GMP's give: the first 17 bytes, read as two integers
// and an operation, are computed both ways.
void machine_sized_agrees_with_gmp(const std::uint8_t *data, std::size_t size,
                                   std::string_view text)
{
    using Operation = evaluator::Step (*)(Number &, const Number &, evaluator::Budget &);
    constexpr Operation operations[] = { evaluator::add,          evaluator::subtract,
                                         evaluator::multiply,     evaluator::divide,
                                         evaluator::floor_divide, evaluator::raise };
    std::int64_t left = 0;
    std::int64_t right = 0;
    if (size < sizeof left + sizeof right + 1)
        return;
    std::memcpy(&left, data, sizeof left);
    std::memcpy(&right, data + sizeof left, sizeof right);
    const Operation operation =
            operations[data[sizeof left + sizeof right] % std::size(operations)];

    const auto outcome = [operation](Number left_operand, const Number &right_operand) -> Outcome {
        evaluator::Budget budget;
        if (const evaluator::Step failure = operation(left_operand, right_operand, budget))
            return Fault{ *failure, 0, 0 };
        return left_operand;
    };
    const Outcome small = outcome(Number(left), Number(right));
    const Outcome big = outcome(Number(mpz_class(static_cast<long>(left))),
                                Number(mpz_class(static_cast<long>(right))));
    require(identical(small, big), "machine-sized integers computed as GMP's", text);
}

// The place at fault lies within the text.
void check_failure(const Fault &fault, std::string_view text)
{
    require(fault.at <= text.size() && fault.length <= text.size() - fault.at,
            "a place within the text", text);
}

// Results are fitted to the display's width.
constexpr auto display_width = static_cast<std::size_t>(Keypad::capacity);

void check_value(const Number &value, std::string_view text)
{
    const std::string form = evaluator::text_form(value);
    if (finite(value)) {
        const Outcome back = evaluator::evaluate(form);
        const auto *back_value = std::get_if<Number>(&back);
        require(back_value && identical(*back_value, value), "text form reads back", text);
    }

    const std::string trimmed = evaluator::trim_trailing_zero(form);
    const std::string fitted = evaluator::fitted(value, trimmed, display_width);
    require(fitted.size() <= display_width || !finite(value), "fitted to the display's width",
            text);
    const evaluator::FittedText fitted_text =
            evaluator::fitted_text(value, display_width, evaluator::TrailingZero::trim);
    require(fitted == fitted_text.text, "fitted_text agrees", text);
    require(fitted_text.shortened == (trimmed.size() > display_width),
            "fitted_text tells when it shortened", text);
    const bool cut = trimmed.compare(0, fitted.size(), fitted) == 0;
    if (!cut && finite(value)) {
        require(fitted.find('e') != std::string::npos, "exponent notation when not cut", text);
        const Outcome read = evaluator::evaluate(fitted);
        const auto *read_value = std::get_if<Number>(&read);
        const auto *read_real = read_value ? std::get_if<double>(read_value) : nullptr;
        require(read_real, "exponent notation reads as a real", text);
        if (const double real = approximately(value); std::isfinite(real))
            require(close(real, *read_real, fitted), "exponent notation close to the value", text);
    }
}

} // namespace

// Whatever the text, the evaluator answers: any exception it lets through is a fault, and
// ends the run as one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    machine_sized_agrees_with_gmp(data, size, text);
    std::visit(overloaded{
                       [text](const Fault &fault) { check_failure(fault, text); },
                       [text](const Number &value) { check_value(value, text); },
               },
               evaluator::evaluate(text));
    return 0;
}
