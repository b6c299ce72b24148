// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluator.h"

#include <QMetaEnum>
#include <QTest>

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

using evaluator::Failure;
using evaluator::Number;
using evaluator::Outcome;
using evaluator::Reason;

Q_DECLARE_METATYPE(evaluator::Reason)

class TestEvaluator : public QObject
{
    Q_OBJECT

public:
    enum class Kind { integer, real, division_by_zero, malformed, other };
    Q_ENUM(Kind)

private slots:
    void precedence_data();
    void precedence();
    void literals_data();
    void literals();
    void malformed_text_data();
    void malformed_text();
    void names_and_calls_data();
    void names_and_calls();
    void integer_arithmetic_data();
    void integer_arithmetic();
    void real_arithmetic_data();
    void real_arithmetic();
    void rounding_to_real_data();
    void rounding_to_real();
    void powers_data();
    void powers();
    void nesting_data();
    void nesting();
    void reads_only_its_text_data();
    void reads_only_its_text();
    void integer_size_bound_data();
    void integer_size_bound();
    void work_budget_data();
    void work_budget();
    void reasons_and_places_data();
    void reasons_and_places();
    void signs_allocate_nothing_data();
    void signs_allocate_nothing();
    void machine_sized_boundaries();
    void real_text_form_data();
    void real_text_form();
    void text_form_reads_back();
    void real_text_is_shortest();
    void trim_trailing_zero_data();
    void trim_trailing_zero();
    void fitted_data();
    void fitted();
    void fitted_text_data();
    void fitted_text();
    void leading_digits_data();
    void leading_digits();

private:
    void add_outcome_columns();
    void check_outcome();
};

namespace {

using Kind = TestEvaluator::Kind;

Kind kind_of(const Number &value)
{
    return std::visit(evaluator::overloaded{
                              [](std::int64_t) { return Kind::integer; },
                              [](const mpz_class &) { return Kind::integer; },
                              [](double) { return Kind::real; },
                      },
                      value);
}

Kind kind_of(Failure failure)
{
    switch (failure) {
    case Failure::division_by_zero:
        return Kind::division_by_zero;
    case Failure::malformed:
        return Kind::malformed;
    case Failure::other:
        return Kind::other;
    }
    return Kind::other;
}

Kind kind_of(const Outcome &outcome)
{
    return std::visit(evaluator::overloaded{
                              [](const Number &value) { return kind_of(value); },
                              [](const evaluator::Fault &fault) { return kind_of(fault.kind()); },
                      },
                      outcome);
}

QString described(Kind kind, const QString &text)
{
    return QString::fromLatin1(QMetaEnum::fromType<Kind>().valueToKey(static_cast<int>(kind)))
            + u' ' + text;
}

// The kind and the text form tell every value apart: the text form of a real has
// its shortest round-trip digits, and -0.0 differs from 0.0.
QString described(const Outcome &outcome)
{
    const auto *value = std::get_if<Number>(&outcome);
    return described(kind_of(outcome),
                     value ? QString::fromStdString(evaluator::text_form(*value)) : QString());
}

Number value_of(const char *expression)
{
    const Outcome outcome = evaluator::evaluate(expression);
    if (!std::holds_alternative<Number>(outcome))
        qFatal("no value for %s", expression);
    return std::get<Number>(outcome);
}

QByteArray repeated(const char *piece, int count)
{
    return QByteArray(piece).repeated(count);
}

void row(const char *name, const QByteArray &expression, Kind kind, const QString &text = {})
{
    QTest::newRow(name) << expression << kind << text;
}

// A real's bits, which tell -0.0 from 0.0.
std::uint64_t bits_of(double real)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &real, sizeof bits);
    return bits;
}

// The first `size` bytes of `bytes`, as the evaluator reads a text.
std::string_view first_bytes(const QByteArray &bytes, qsizetype size)
{
    return { bytes.constData(), static_cast<std::size_t>(size) };
}

} // namespace

void TestEvaluator::add_outcome_columns()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("text");
}

void TestEvaluator::check_outcome()
{
    QFETCH(QByteArray, expression);
    QFETCH(Kind, kind);
    QFETCH(QString, text);
    const Outcome outcome = evaluator::evaluate(first_bytes(expression, expression.size()));
    QCOMPARE(described(outcome), described(kind, text));
}

void TestEvaluator::precedence_data()
{
    add_outcome_columns();
    row("product before sum", "2*3+4", Kind::integer, "10");
    row("parentheses first", "(5+3)*2", Kind::integer, "16");
    row("sums left to right", "10-4-3", Kind::integer, "3");
    row("quotients left to right", "100/10/4", Kind::real, "2.5");
    row("floor quotient then product", "7//2*2", Kind::integer, "6");
    row("power before prefix minus", "-3**2", Kind::integer, "-9");
    row("power before sum", "5+3**2", Kind::integer, "14");
    row("powers right to left", "2**3**2", Kind::integer, "512");
    row("signed exponent", "2**-1", Kind::real, "0.5");
    row("signs on both sides of a power", "-2**-2", Kind::real, "-0.25");
    row("signed exponent holds its power", "2**-2**2", Kind::real, "0.0625");
    row("parenthesized negative base", "(-2)**2", Kind::integer, "4");
    row("stacked signs", "--5", Kind::integer, "5");
    row("plus then minus", "+-5", Kind::integer, "-5");
    row("minus after an operator", "2*-3", Kind::integer, "-6");
    row("three minus signs", "2---3", Kind::integer, "-1");
    row("call before power", "2**sqrt(4)", Kind::real, "4.0");
    row("call before prefix minus", "-sqrt(4)", Kind::real, "-2.0");
    row("call result in a sum", "sqrt(4)+1", Kind::real, "3.0");
}

void TestEvaluator::precedence()
{
    check_outcome();
}

void TestEvaluator::literals_data()
{
    add_outcome_columns();
    row("integer", "42", Kind::integer, "42");
    row("zeros only", "00", Kind::integer, "0");
    row("integer beyond 64 bits", "123456789012345678901234567890", Kind::integer,
        "123456789012345678901234567890");
    row("nineteen digits beyond 64 bits", "9999999999999999999", Kind::integer,
        "9999999999999999999");
    row("trailing point", "5.", Kind::real, "5.0");
    row("leading point", ".5", Kind::real, "0.5");
    row("point inside", "5.25", Kind::real, "5.25");
    row("leading zero of a real", "05.5", Kind::real, "5.5");
    row("exponent without point", "2e3", Kind::real, "2000.0");
    row("zero with exponent", "0e5", Kind::real, "0.0");
    row("negative exponent", "1e-05", Kind::real, "1e-05");
    row("signed positive exponent", "1.5e+16", Kind::real, "1.5e+16");
    row("point then exponent", "5.e1", Kind::real, "50.0");
    row("decimal not exact in binary", "0.1", Kind::real, "0.1");
    row("thousands of digits", "0." + repeated("3", 3000), Kind::real, "0.3333333333333333");
    row("too large for binary64", "1e400", Kind::real, "inf");
    row("too small for binary64", "1e-400", Kind::real, "0.0");
    row("too large, signed exponent", "1e+400", Kind::real, "inf");
    row("too small, exponent with leading zeros", "1e-0000000330", Kind::real, "0.0");
    // Only the digits before the point, or the zeros after it, put these out of range.
    row("hundreds of digits, small exponent", "1" + repeated("0", 400) + "e-50", Kind::real, "inf");
    row("hundreds of digits and a point, small exponent", "1" + repeated("0", 400) + ".5e-50",
        Kind::real, "inf");
    row("hundreds of zeros after the point, large exponent", "." + repeated("0", 400) + "1e+50",
        Kind::real, "0.0");
    row("exponent of twenty digits", "1e99999999999999999999", Kind::real, "inf");
    row("negative exponent of twenty digits", "1e-99999999999999999999", Kind::real, "0.0");
    row("many leading zeros, huge exponent", "0." + repeated("0", 400) + "1e99999999999999999999",
        Kind::real, "inf");
    row("zero with a huge exponent", "0e99999999999999999999", Kind::real, "0.0");
    row("just above half the least subnormal", "2.4703282292062328e-324", Kind::real, "5e-324");
    row("just below half the least subnormal", "2.4703282292062327e-324", Kind::real, "0.0");
    row("largest finite", "1.7976931348623157e308", Kind::real, "1.7976931348623157e+308");
    row("integer of a thousand digits", "1" + repeated("0", 1000), Kind::integer,
        QString("1") + QString(1000, u'0'));
    row("many zeros", repeated("0", 5000), Kind::integer, "0");
    // Beyond or below binary64 only by digits and exponent together: every digit of the
    // exponent counts against the zeros or digits of the significand, whichever is longer.
    row("a thousand zeros after the point outweigh the exponent",
        "." + repeated("0", 1000) + "1e+600", Kind::real, "0.0");
    row("a thousand zeros after the point, balanced by the exponent",
        "." + repeated("0", 1000) + "1e+1000", Kind::real, "0.1");
    row("a thousand zeros after the point, outweighed by the exponent",
        "." + repeated("0", 1000) + "1e+1400", Kind::real, "inf");
    row("hundreds of zeros after the point, outweighed by a four-digit exponent",
        "." + repeated("0", 400) + "1e+1000", Kind::real, "inf");
    row("a thousand digits outweigh the exponent", "1" + repeated("0", 1000) + "e-600", Kind::real,
        "inf");
    row("a thousand digits, balanced by the exponent", "1" + repeated("0", 1000) + "e-1000",
        Kind::real, "1.0");
    row("a thousand digits, outweighed by the exponent", "1" + repeated("0", 1000) + "e-1400",
        Kind::real, "0.0");
    row("hundreds of digits, outweighed by a four-digit exponent",
        "1" + repeated("0", 400) + "e-1000", Kind::real, "0.0");
    row("hundreds of digits, brought back by the exponent", "1" + repeated("0", 400) + ".e-100",
        Kind::real, "1e+300");
    row("digits on both sides of the point, beyond with the exponent",
        "1" + repeated("0", 200) + "." + repeated("0", 200) + "1e+200", Kind::real, "inf");
    row("four-digit exponent", "1e+1000", Kind::real, "inf");
    row("negative four-digit exponent", "1e-1000", Kind::real, "0.0");
    row("exponent with a leading zero", "1e+0400", Kind::real, "inf");
    row("negative exponent with a leading zero", "1e-0400", Kind::real, "0.0");
    row("beyond by its first digit", "9e308", Kind::real, "inf");
    row("negated, beyond", "-1e+1000", Kind::real, "-inf");
}

void TestEvaluator::literals()
{
    check_outcome();
}

void TestEvaluator::malformed_text_data()
{
    add_outcome_columns();
    row("empty", "", Kind::malformed);
    row("space only", " ", Kind::malformed);
    row("spaces around an operator", "2 + 3", Kind::malformed);
    row("tab in front", "\t1", Kind::malformed);
    row("carriage return at the end", "2\r", Kind::malformed);
    row("missing right operand", "5+", Kind::malformed);
    row("missing left operand", "*5", Kind::malformed);
    row("two operators", "2*/3", Kind::malformed);
    row("three stars", "2***3", Kind::malformed);
    row("three slashes", "2///3", Kind::malformed);
    row("power without exponent", "2**", Kind::malformed);
    row("lone sign", "-", Kind::malformed);
    row("unclosed parenthesis", "(5", Kind::malformed);
    row("unopened parenthesis", "5)", Kind::malformed);
    row("empty parentheses", "()", Kind::malformed);
    row("empty parentheses in a sum", "1+()", Kind::malformed);
    row("operand after a parenthesis", "(2)3", Kind::malformed);
    row("operand after a call", "2()3", Kind::malformed);
    row("name after a number", "2sqrt", Kind::malformed);
    row("number after a name", "sqrt 2", Kind::malformed);
    row("lone point", ".", Kind::malformed);
    row("point and exponent only", ".e5", Kind::malformed);
    row("two points", "1.2.3", Kind::malformed);
    row("exponent without digits", "1.5e+", Kind::malformed);
    row("exponent mark alone", "1e", Kind::malformed);
    row("capital exponent mark", "2E3", Kind::malformed);
    row("leading zero", "05", Kind::malformed);
    row("leading zeros", "007", Kind::malformed);
    row("comma", "sqrt(1,2)", Kind::malformed);
    row("multiplication sign", "2\u00d73", Kind::malformed);
    row("division sign", "6\u00f73", Kind::malformed);
    row("bytes that are not UTF-8", "2+\xff\xfe", Kind::malformed);
    row("null byte",
        QByteArray("1\0"
                   "2",
                   3),
        Kind::malformed);
    row("wins over an unknown name", "abc+", Kind::malformed);
    row("wins over a zero divisor", "1/0+", Kind::malformed);
    row("wins over a huge literal", repeated("9", 2000000) + "+", Kind::malformed);
}

void TestEvaluator::malformed_text()
{
    check_outcome();
}

void TestEvaluator::names_and_calls_data()
{
    add_outcome_columns();
    row("square root", "sqrt(16)", Kind::real, "4.0");
    row("square root of a sum", "sqrt(9+16)", Kind::real, "5.0");
    row("square root of a large integer", "sqrt(2**64)", Kind::real, "4294967296.0");
    row("square root of negative zero", "sqrt(-0.0)", Kind::real, "-0.0");
    row("nested square roots", "sqrt(sqrt(16))", Kind::real, "2.0");
    row("square root of a negative", "sqrt(-1)", Kind::other);
    row("square root of nothing", "sqrt()", Kind::other);
    row("bare name of the function", "sqrt", Kind::other);
    row("parenthesized function", "(sqrt)(4)", Kind::other);
    row("unknown name", "abc", Kind::other);
    row("unknown name in a sum", "abc+1", Kind::other);
    row("names are case sensitive", "SQRT(4)", Kind::other);
    row("name with digits", "sqrt2", Kind::other);
    row("name with underscore", "_x1", Kind::other);
    row("calling a number", "2(3)", Kind::other);
    row("calling a number with no argument", "2()", Kind::other);
    row("call binds tighter than product", "2*3(4)", Kind::other);
    row("calling a parenthesis", "(2)(3)", Kind::other);
    row("calling a call", "sqrt(4)(2)", Kind::other);
    row("callee fails before its argument", "2(1/0)", Kind::other);
    row("callee computed first", "(1/0)(2)", Kind::division_by_zero);
    row("argument failure", "sqrt(1/0)", Kind::division_by_zero);
    row("first failure wins", "1/0+abc", Kind::division_by_zero);
    row("first failure wins, other order", "abc+1/0", Kind::other);
}

void TestEvaluator::names_and_calls()
{
    check_outcome();
}

void TestEvaluator::integer_arithmetic_data()
{
    add_outcome_columns();
    row("sum", "2+3", Kind::integer, "5");
    row("negative difference", "3-5", Kind::integer, "-2");
    row("product beyond 64 bits", "12345678901*98765432109", Kind::integer,
        "1219326311336229232209");
    row("power of two", "2**64", Kind::integer, "18446744073709551616");
    row("floor quotient", "7//2", Kind::integer, "3");
    row("floor quotient rounds down", "-7//2", Kind::integer, "-4");
    row("floor quotient, negative divisor", "7//-2", Kind::integer, "-4");
    row("floor quotient, both negative", "-7//-2", Kind::integer, "3");
    row("floor quotient of large integers", "10**30//(10**15+1)", Kind::integer, "999999999999999");
    row("floor quotient by zero", "5//0", Kind::division_by_zero);
    row("quotient is real", "6/3", Kind::real, "2.0");
    row("quotient by zero", "1/0", Kind::division_by_zero);
    row("zero by zero", "0/0", Kind::division_by_zero);
    row("negative zero integer", "-0", Kind::integer, "0");
    row("least machine integer negated", "-(-9223372036854775807-1)", Kind::integer,
        "9223372036854775808");
    row("negated back to a machine integer", "-(-(-9223372036854775807-1))", Kind::integer,
        "-9223372036854775808");
    row("signs on a large integer", "---(2**100)", Kind::integer,
        "-1267650600228229401496703205376");
}

void TestEvaluator::integer_arithmetic()
{
    check_outcome();
}

void TestEvaluator::real_arithmetic_data()
{
    add_outcome_columns();
    row("sum", "0.1+0.2", Kind::real, "0.30000000000000004");
    row("integer and real", "1+0.5", Kind::real, "1.5");
    row("product overflows to infinity", "1e308*10", Kind::real, "inf");
    row("negative overflow", "-1e308*10", Kind::real, "-inf");
    row("infinity minus infinity", "1e400-1e400", Kind::real, "nan");
    row("negative not a number has no sign", "-(1e400*0)", Kind::real, "nan");
    row("negative zero", "-0.0", Kind::real, "-0.0");
    row("negative zero times positive", "-0.0*5", Kind::real, "-0.0");
    row("quotient", "2/3", Kind::real, "0.6666666666666666");
    row("quotient overflows", "1e308/1e-308", Kind::real, "inf");
    row("quotient by real zero", "1/0.0", Kind::division_by_zero);
    row("quotient by negative zero", "1/-0.0", Kind::division_by_zero);
    row("real zero by zero", "0.0/0.0", Kind::division_by_zero);
    row("zero divisor before conversion", "10**400/0.0", Kind::division_by_zero);
    row("floor quotient", "7.5//2", Kind::real, "3.0");
    row("negative floor quotient", "-7.5//2", Kind::real, "-4.0");
    // 0.1 is slightly above a tenth: the exact quotient is just below 10.
    row("floor of the exact quotient", "1//0.1", Kind::real, "9.0");
    row("negative floor of the exact quotient", "-1//0.1", Kind::real, "-10.0");
    row("floor quotient beyond binary64", "1e308//1e-308", Kind::real, "inf");
    // The quotient rounds up to an integer that its exact value stays below.
    row("floor of the exact quotient, large", "5.465805041968325e+16//139", Kind::real,
        "393223384314267.0");
    // Beyond 2^53 the floor is rounded to binary64 again, apart from the quotient.
    row("floor quotient rounded to binary64", "1.965132039856665e+18//63", Kind::real,
        "3.1192572061216904e+16");
    row("floor quotient of negative zero", "-0.0//5", Kind::real, "-0.0");
    row("floor quotient of zero by negative", "0.0//-5", Kind::real, "-0.0");
    row("floor quotient of infinity", "1e400//2", Kind::real, "inf");
    row("floor quotient by infinity", "2//1e400", Kind::real, "0.0");
    row("floor quotient by real zero", "5//0.0", Kind::division_by_zero);
    row("integer too large to mix", "10**400*1.0", Kind::other);
    row("square root of an integer too large", "sqrt(10**400)", Kind::other);
}

void TestEvaluator::real_arithmetic()
{
    check_outcome();
}

void TestEvaluator::rounding_to_real_data()
{
    add_outcome_columns();
    row("mixing ties to even, down", "(2**53+1)*1.0", Kind::real, "9007199254740992.0");
    row("mixing ties to even, up", "(2**53+3)*1.0", Kind::real, "9007199254740996.0");
    row("mixing above the tie", "(2**54+3)/2", Kind::real, "9007199254740994.0");
    row("mixing an integer beyond 2**63", "(2**64-1)*1.0", Kind::real, "1.8446744073709552e+19");
    row("mixing rounds up to overflow", "(2**1024-2**970)*1.0", Kind::other);
    row("mixing largest finite", "(2**1024-2**971)*1.0", Kind::real, "1.7976931348623157e+308");
    row("mixing just below the tie", "(2**1024-2**970-1)*1.0", Kind::real,
        "1.7976931348623157e+308");
    row("third", "1/3", Kind::real, "0.3333333333333333");
    // Machine integers beyond 2**53 are inexact as reals: one IEEE division would round twice.
    row("dividend beyond 2**53", "(2**53+1)/3", Kind::real, "3002399751580331.0");
    row("negative dividend beyond 2**53", "-(2**53+1)/3", Kind::real, "-3002399751580331.0");
    row("divisor beyond 2**53", "3/(2**53+1)", Kind::real, "3.330669073875469e-16");
    row("negative divisor beyond 2**53", "3/-(2**53+1)", Kind::real, "-3.330669073875469e-16");
    row("just below a power of ten", "10**18/(10**19+1)", Kind::real, "0.1");
    row("just above a power of ten", "(10**19+1)/10**18", Kind::real, "10.0");
    row("operands beyond binary64", "(10**400+1)/(3*10**399)", Kind::real, "3.3333333333333335");
    row("quotient beyond binary64", "10**400/7", Kind::other);
    row("quotient rounds up to overflow", "(2**1024-2**970)/1", Kind::other);
    row("negative zero quotient of integers", "-1/10**400", Kind::real, "-0.0");
    row("zero by a negative", "0/-7", Kind::real, "-0.0");
    row("computed zero by a negative", "(5-5)/-3", Kind::real, "-0.0");
    row("zero by a positive", "0/7", Kind::real, "0.0");
    row("zero by a negative beyond binary64", "0/-10**400", Kind::real, "-0.0");
    row("least subnormal", "1/2**1074", Kind::real, "5e-324");
    row("half the least subnormal ties to zero", "1/2**1075", Kind::real, "0.0");
    row("above half the least subnormal", "(2**100+1)/2**1175", Kind::real, "5e-324");
    row("subnormal tie to even, up", "3/2**1075", Kind::real, "1e-323");
    row("subnormal tie to even, down", "5/2**1075", Kind::real, "1e-323");
    row("subnormal rounds up", "3/2**1076", Kind::real, "5e-324");
    row("least normal", "1/2**1022", Kind::real, "2.2250738585072014e-308");
}

void TestEvaluator::rounding_to_real()
{
    check_outcome();
}

void TestEvaluator::powers_data()
{
    add_outcome_columns();
    row("zero to the zero", "0**0", Kind::integer, "1");
    row("exact large power", "3**40", Kind::integer, "12157665459056928801");
    row("negative base, odd exponent", "(-2)**3", Kind::integer, "-8");
    row("third as a power", "3**-1", Kind::real, "0.3333333333333333");
    // 3**34 and 5**24 lie between 2**53 and 2**63: machine integers, but inexact as reals,
    // so that one division by them would round twice.
    row("negative power beyond 2**53", "3**-34", Kind::real, "5.9962169748381e-17");
    row("negative power beyond 2**53, exact decimal", "5**-24", Kind::real, "1.6777216e-17");
    row("negative power beyond 2**53, negative base", "(-3)**-35", Kind::real,
        "-1.9987389916127e-17");
    row("negative base to a negative exponent", "(-3)**-3", Kind::real, "-0.037037037037037035");
    row("least subnormal as a power", "2**-1074", Kind::real, "5e-324");
    row("least 64-bit exponent", "2**(-9223372036854775807-1)", Kind::real, "0.0");
    row("least 64-bit exponent, negative base", "(-3)**(-9223372036854775807-1)", Kind::real,
        "0.0");
    row("underflow of a negative power", "2**-1075", Kind::real, "0.0");
    row("huge negative exponent", "2**-(10**100)", Kind::real, "0.0");
    row("huge negative exponent, negative base", "(-2)**-(10**100+1)", Kind::real, "-0.0");
    row("one to a huge exponent", "1**(10**100)", Kind::integer, "1");
    row("minus one to a huge odd exponent", "(-1)**(10**100+1)", Kind::integer, "-1");
    row("minus one to a negative exponent", "(-1)**-3", Kind::real, "-1.0");
    row("zero to a huge exponent", "0**(10**100)", Kind::integer, "0");
    row("zero to a negative exponent", "0**-1", Kind::division_by_zero);
    row("real zero to a negative exponent", "0.0**-1", Kind::division_by_zero);
    row("zero to a negative real exponent", "0**-0.5", Kind::division_by_zero);
    row("tower too large", "9**9**9", Kind::other);
    row("exponent too large", "99**99**99", Kind::other);
    row("exponent beyond 64 bits", "2**(2**64)", Kind::other);
    row("real power", "2**0.5", Kind::real, "1.4142135623730951");
    row("real base", "10.0**-1", Kind::real, "0.1");
    row("real zero to the zero", "0.0**0", Kind::real, "1.0");
    row("negative real base, integral exponent", "(-8)**3.0", Kind::real, "-512.0");
    row("negative base, non-integral exponent", "(-8)**(1/3)", Kind::other);
    row("real power too large", "10.0**400", Kind::other);
    row("integer to a real power too large", "2**2000.0", Kind::other);
    row("least subnormal as a real power", "2**-1074.0", Kind::real, "5e-324");
    row("infinity squared", "1e400**2", Kind::real, "inf");
}

void TestEvaluator::powers()
{
    check_outcome();
}

void TestEvaluator::nesting_data()
{
    const int million = 1000000;
    add_outcome_columns();
    row("a million parentheses", repeated("(", million) + "1" + repeated(")", million),
        Kind::integer, "1");
    row("a million open parentheses", repeated("(", million), Kind::malformed);
    row("one parenthesis short", repeated("(", million) + "1" + repeated(")", million - 1),
        Kind::malformed);
    row("one parenthesis too many", repeated("(", million) + "1" + repeated(")", million + 1),
        Kind::malformed);
    row("a million and one signs", repeated("-", million + 1) + "5", Kind::integer, "-5");
    row("a million powers", repeated("1**", million) + "1", Kind::integer, "1");
    // Each exponent is the one inside, negated: they close in on x = 2**-x.
    row("a million negated exponents", repeated("2**-", million) + "1", Kind::real,
        "0.641185744504986");
    row("a million square roots", repeated("sqrt(", million) + "1" + repeated(")", million),
        Kind::real, "1.0");
    row("signs and parentheses", repeated("-(", million) + "1" + repeated(")", million),
        Kind::integer, "1");
    row("malformed deep inside", repeated("(", million) + "1+*" + repeated(")", million),
        Kind::malformed);
    row("failure deep inside", repeated("(", million) + "1/0" + repeated(")", million),
        Kind::division_by_zero);
    row("long flat sum", repeated("1+", million) + "1", Kind::integer, "1000001");
    row("long flat product", repeated("1*", million) + "1", Kind::integer, "1");
}

void TestEvaluator::nesting()
{
    check_outcome();
}

// A text is a view of characters that need not end with a terminating zero: here, each is
// cut out of a longer one whose next characters would change the answer.
void TestEvaluator::reads_only_its_text_data()
{
    add_outcome_columns();
    QTest::addColumn<QByteArray>("followed_by");
    const auto cut = [](const char *name, const char *expression, const char *followed_by,
                        Kind kind, const QString &text = {}) {
        QTest::newRow(name) << QByteArray(expression) << kind << text << QByteArray(followed_by);
    };
    cut("sum", "1+2", "3", Kind::integer, "3");
    cut("integer", "12", "3", Kind::integer, "12");
    cut("integer before a point", "1", ".5", Kind::integer, "1");
    cut("integer beyond 64 bits", "12345678901234567890", "1", Kind::integer,
        "12345678901234567890");
    cut("zero", "0", "5", Kind::integer, "0");
    cut("point", "1.", "5", Kind::real, "1.0");
    cut("fraction", "1.5", "e3", Kind::real, "1.5");
    cut("lone point", ".", "5", Kind::malformed);
    cut("exponent mark", "1e", "5", Kind::malformed);
    cut("exponent sign", "1e+", "5", Kind::malformed);
    cut("exponent", "1e3", "0", Kind::real, "1000.0");
    cut("star", "2*", "*3", Kind::malformed);
    cut("slash", "8/", "/2", Kind::malformed);
    cut("name", "sqrt", "(4)", Kind::other);
    cut("name's first letters", "sq", "rt(4)", Kind::other);
    cut("open parenthesis", "(1", ")", Kind::malformed);
    cut("call", "sqrt(4", ")", Kind::malformed);
}

void TestEvaluator::reads_only_its_text()
{
    QFETCH(QByteArray, expression);
    QFETCH(Kind, kind);
    QFETCH(QString, text);
    QFETCH(QByteArray, followed_by);
    const QByteArray longer = expression + followed_by;
    const Outcome outcome = evaluator::evaluate(first_bytes(longer, expression.size()));
    QCOMPARE(described(outcome), described(kind, text));
}

void TestEvaluator::integer_size_bound_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("bits");

    const int bound = static_cast<int>(evaluator::max_integer_bits);
    const QByteArray largest_power = "2**" + QByteArray::number(bound - 1);
    QTest::newRow("largest power of two") << largest_power << Kind::integer << bound;
    QTest::newRow("power just beyond") << "2**" + QByteArray::number(bound) << Kind::other << 0;
    QTest::newRow("product just within")
            << "2**" + QByteArray::number(bound - 2) + "*2" << Kind::integer << bound;
    QTest::newRow("product just beyond") << largest_power + "*2" << Kind::other << 0;
    QTest::newRow("sum just beyond") << largest_power + "+" + largest_power << Kind::other << 0;
    QTest::newRow("difference back within") << largest_power + "-1" << Kind::integer << bound - 1;
    QTest::newRow("product by zero") << largest_power + "*0" << Kind::integer << 1;
    QTest::newRow("million digits") << QByteArray("10**999999") << Kind::integer << 3321925;
    QTest::newRow("power of a power") << QByteArray("(9**99999)**10") << Kind::integer << 3169894;
    QTest::newRow("odd base near the bound")
            << QByteArray("7**1206000//3") << Kind::integer << 3385669;
    QTest::newRow("halves of the bound") << QByteArray("2**1700000*2**1700000") << Kind::other << 0;
    QTest::newRow("literal of a million digits")
            << "1" + repeated("0", 1000000) << Kind::integer << 3321929;
    QTest::newRow("literal beyond the bound") << "1" + repeated("0", 1100000) << Kind::other << 0;
    QTest::newRow("literal of ten million digits") << repeated("9", 10000000) << Kind::other << 0;
}

void TestEvaluator::integer_size_bound()
{
    QFETCH(QByteArray, expression);
    QFETCH(Kind, kind);
    QFETCH(int, bits);
    const Outcome outcome = evaluator::evaluate(first_bytes(expression, expression.size()));
    const int actual_bits = kind_of(outcome) == Kind::integer
            ? static_cast<int>(mpz_sizeinbase(
                    mpz_class(evaluator::text_form(std::get<Number>(outcome))).get_mpz_t(), 2))
            : 0;
    QCOMPARE(described(kind_of(outcome), QString::number(actual_bits)),
             described(kind, QString::number(bits)));
}

void TestEvaluator::work_budget_data()
{
    add_outcome_columns();
    // Each term would keep two integers of the largest size alive until the parentheses close.
    row("long line of the largest powers",
        repeated("2**3399999+2**3399999*(", 520) + "1" + repeated(")", 520), Kind::other);
    row("the largest power, made again and again", repeated("7**1206000*0+", 200) + "1",
        Kind::other);
    row("quotients of large integers", repeated("7**1206000//7**603000+", 100) + "1", Kind::other);
    row("literals of 100,000 digits", repeated("1" + repeated("0", 99999) + "*", 30) + "1",
        Kind::other);
    row("malformed wins over the budget", repeated("7**1206000*0+", 200) + "1+", Kind::malformed);
    // Each term charges its power about 3,000,000 bits, its product twice that: the bits of
    // its operands, a large and a small one, and of its result. Each sum charges about
    // 9,000,000. Four terms spend about 63,000,000, a fifth would pass 68,000,000.
    const QByteArray power_times_three = "2**3000000*3";
    const QByteArray three_times_power = "3*2**3000000";
    row("four terms, large operand first", repeated(power_times_three + "+", 3) + power_times_three,
        Kind::integer, "");
    row("five terms, large operand first", repeated(power_times_three + "+", 4) + power_times_three,
        Kind::other);
    row("four terms, small operand first", repeated(three_times_power + "+", 3) + three_times_power,
        Kind::integer, "");
    row("five terms, small operand first", repeated(three_times_power + "+", 4) + three_times_power,
        Kind::other);
    // Each quotient charges its operands twice, about 12,000,000 bits, and its powers
    // 6,000,000: the fourth quotient is refused, which divides by no zero.
    row("quotient refused", repeated("2**3000000/2**2999999+", 4) + "1", Kind::other);
    // A floor quotient charges its dividend twice and its divisor: about 6,000,000 bits, its
    // power 3,000,000, and each sum 9,000,000, as above.
    row("four floor quotients", repeated("2**3000000//3+", 3) + "2**3000000//3", Kind::integer, "");
    row("five floor quotients", repeated("2**3000000//3+", 4) + "2**3000000//3", Kind::other);
    // A literal of n digits is charged 4n bits, 400,000 here, and its product by zero
    // 664,382: 63 terms spend 67,056,066 bits, a 64th would pass 68,000,000.
    const QByteArray literal_times_zero = "1" + repeated("0", 99999) + "*0";
    row("63 literals of 100,000 digits",
        repeated(literal_times_zero + "+", 62) + literal_times_zero, Kind::integer, "");
    row("64 literals of 100,000 digits",
        repeated(literal_times_zero + "+", 63) + literal_times_zero, Kind::other);
    // The display's heaviest entries still compute.
    row("products of large powers", "9**9**6*9**9**6", Kind::integer, "");
    row("quotient of large powers", "3**5**9//9**9**6", Kind::integer, "");
    row("largest power, then two quotients", "7**1206000//3//3", Kind::integer, "");
    row("largest power, then three sums", "2**3399999+0+0+0", Kind::integer, "");
}

// Only the kind is compared: the digits of the heavy entries are not the point here.
void TestEvaluator::work_budget()
{
    QFETCH(QByteArray, expression);
    QFETCH(Kind, kind);
    const Outcome outcome = evaluator::evaluate(first_bytes(expression, expression.size()));
    QCOMPARE(kind_of(outcome), kind);
}

// Each failure tells its reason and the bytes at fault, as [at, at + length).
void TestEvaluator::reasons_and_places_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<Reason>("reason");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("length");
    const auto fails = [](const char *name, const QByteArray &expression, Reason reason, int at,
                          int length) {
        QTest::newRow(name) << expression << reason << at << length;
    };
    fails("empty text", "", Reason::nothing_to_compute, 0, 0);
    fails("bracket never closed: the end", "(1+(2)", Reason::unclosed_bracket, 6, 0);
    fails("bracket never opened", "5)+1", Reason::unopened_bracket, 1, 1);
    fails("closing bracket first", ")", Reason::unopened_bracket, 0, 1);
    fails("empty brackets", "1+()", Reason::empty_brackets, 2, 2);
    fails("nothing after an operator", "5+", Reason::missing_operand, 1, 1);
    fails("operator after an operator", "2*/3", Reason::missing_operand, 1, 1);
    fails("power after a power", "2***3", Reason::missing_operand, 1, 2);
    fails("nothing after an opening bracket", "2*(", Reason::missing_operand, 2, 1);
    fails("closing after a sign", "(-)", Reason::missing_operand, 1, 1);
    fails("nothing before a product", "*5", Reason::missing_left_operand, 0, 1);
    fails("nothing before a power in brackets", "(**2)", Reason::missing_left_operand, 1, 2);
    fails("two points in one number", "1.2.3", Reason::extra_point, 3, 1);
    fails("two points in a row", "12..", Reason::extra_point, 3, 1);
    fails("point without digits", "1+.", Reason::lone_point, 2, 1);
    fails("exponent cut after its sign", "1.5e+", Reason::cut_exponent, 0, 5);
    fails("leading zero", "2+05", Reason::leading_zero, 2, 2);
    fails("number after a bracket", "(2)34", Reason::missing_operator, 3, 2);
    fails("name after a number", "2E3", Reason::missing_operator, 1, 2);
    fails("unknown character, all its bytes", "2\u00d73", Reason::unknown_character, 1, 2);
    fails("space", "2 +3", Reason::unknown_character, 1, 1);
    fails("division by zero", "1+1/0", Reason::division_by_zero, 3, 1);
    fails("zero to a negative power", "0**-1", Reason::zero_to_negative_power, 1, 2);
    fails("real zero to a negative power", "0.0**-1", Reason::zero_to_negative_power, 3, 2);
    fails("number called", "2(3)", Reason::call_of_non_function, 1, 1);
    fails("brackets called", "(2)(3)", Reason::call_of_non_function, 3, 1);
    fails("call without argument", "1+sqrt()", Reason::missing_argument, 6, 2);
    fails("unknown name", "1+abc", Reason::unknown_name, 2, 3);
    fails("infinity", "-inf**2", Reason::not_finite, 1, 3);
    fails("not a number", "nan5", Reason::unknown_name, 0, 4);
    fails("square root of a negative number", "1+sqrt(-4)", Reason::negative_square_root, 2, 4);
    fails("integer beyond the bound", "1+9**9**9", Reason::integer_too_large, 3, 2);
    fails("integer too large for a real", "1.5*10**400", Reason::too_large_for_real, 3, 1);
    fails("real power beyond binary64", "1+10.0**400", Reason::real_power_too_large, 6, 2);
    fails("fractional power of a negative real", "(-8.0)**0.5", Reason::power_not_real, 6, 2);
    // Four terms spend about 63,000,000 bits (see work_budget): the fifth term's power
    // still fits, its product does not.
    fails("work budget spent", QByteArray("2**3000000*3+").repeated(4) + "2**3000000*3",
          Reason::work_budget_spent, 62, 1);
    // The first place where the text stops being an expression, whatever was computed.
    fails("malformed wins over a division by zero", "1/0+", Reason::missing_operand, 3, 1);
    fails("first failure computed wins", "sqrt(-1)+1/0", Reason::negative_square_root, 0, 4);
    // The operator or the function's name whose computation failed, among others like it.
    fails("operator after another one as deep", "2*3/0", Reason::division_by_zero, 3, 1);
    fails("operator ended by the next one", "1/0+2", Reason::division_by_zero, 1, 1);
    fails("operand ending in a bracket", "1/(2-2)", Reason::division_by_zero, 1, 1);
    fails("operand after a plus sign", "1/+0", Reason::division_by_zero, 1, 1);
    fails("power under a minus sign", "-0**-1", Reason::zero_to_negative_power, 2, 2);
    fails("call in an argument", "sqrt(1+sqrt(-1))", Reason::negative_square_root, 7, 4);
}

void TestEvaluator::reasons_and_places()
{
    QFETCH(QByteArray, expression);
    QFETCH(Reason, reason);
    QFETCH(int, at);
    QFETCH(int, length);
    const Outcome outcome = evaluator::evaluate(first_bytes(expression, expression.size()));
    const auto *fault = std::get_if<evaluator::Fault>(&outcome);
    QVERIFY(fault);
    QCOMPARE(int(fault->reason), int(reason));
    QCOMPARE(fault->at, std::size_t(at));
    QCOMPARE(fault->length, std::size_t(length));
}

namespace {

// GMP's allocations, counted through its memory functions while one text is evaluated.
struct Allocations
{
    std::size_t count = 0;
    std::size_t bytes = 0;
} allocations;

void *counted_allocate(std::size_t size)
{
    ++allocations.count;
    allocations.bytes += size;
    return std::malloc(size);
}

void *counted_reallocate(void *block, std::size_t, std::size_t new_size)
{
    ++allocations.count;
    allocations.bytes += new_size;
    return std::realloc(block, new_size);
}

void counted_release(void *block, std::size_t)
{
    std::free(block);
}

// GMP's own functions use malloc, realloc and free too: blocks may pass from one to the other.
Allocations allocations_of(const QByteArray &expression)
{
    void *(*allocate)(std::size_t) = nullptr;
    void *(*reallocate)(void *, std::size_t, std::size_t) = nullptr;
    void (*release)(void *, std::size_t) = nullptr;
    mp_get_memory_functions(&allocate, &reallocate, &release);
    mp_set_memory_functions(counted_allocate, counted_reallocate, counted_release);
    allocations = {};
    // Only what the evaluation allocates counts, not its outcome.
    static_cast<void>(evaluator::evaluate(first_bytes(expression, expression.size())));
    mp_set_memory_functions(allocate, reallocate, release);
    return allocations;
}

} // namespace

void TestEvaluator::signs_allocate_nothing_data()
{
    QTest::addColumn<QByteArray>("signed_expression");
    QTest::addColumn<QByteArray>("expression");
    const QByteArray signs = repeated("-", 10000);
    QTest::newRow("signs before the largest power")
            << signs + "2**3399999*0" << QByteArray("2**3399999*0");
    QTest::newRow("signs in a negative exponent")
            << "2**-" + signs + "3**2**21" << QByteArray("2**-3**2**21");
    QTest::newRow("signs and parentheses")
            << repeated("-(", 10000) + "3**2**21" + repeated(")", 10000) << QByteArray("3**2**21");
}

// A sign flips a large integer where it is: it neither copies it nor makes a new one.
void TestEvaluator::signs_allocate_nothing()
{
    QFETCH(QByteArray, signed_expression);
    QFETCH(QByteArray, expression);
    const Allocations with_signs = allocations_of(signed_expression);
    const Allocations without = allocations_of(expression);
    QVERIFY2(with_signs.count <= without.count && with_signs.bytes <= without.bytes,
             qPrintable(QString("%1 allocations of %2 bytes with the signs, %3 of %4 without")
                                .arg(with_signs.count)
                                .arg(with_signs.bytes)
                                .arg(without.count)
                                .arg(without.bytes)));
}

// Around the limits of 64 bits, every integer operation agrees with GMP's exact result,
// whether it fits 64 bits or just overflows them.
void TestEvaluator::machine_sized_boundaries()
{
    const std::int64_t least = std::numeric_limits<std::int64_t>::min();
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const std::int64_t exact_in_real = std::int64_t{ 1 } << 53;
    // 3037000499 squared is just below 2^63, 3037000500 squared just above.
    const std::int64_t operands[] = {
        least, least + 1, -exact_in_real - 1, -3037000500, -3037000499,       -2,       -1,  0,
        1,     2,         3037000499,         3037000500,  exact_in_real + 1, most - 1, most
    };
    const auto literal = [](std::int64_t integer) -> std::string {
        // The text has no literal for the least integer: it is a difference.
        return "(" + (integer == least ? std::to_string(least + 1) + "-1" : std::to_string(integer))
                + ")";
    };
    using Exact = mpz_class (*)(const mpz_class &, const mpz_class &);
    const std::pair<const char *, Exact> operations[] = {
        { "+", [](const mpz_class &a, const mpz_class &b) { return mpz_class(a + b); } },
        { "-", [](const mpz_class &a, const mpz_class &b) { return mpz_class(a - b); } },
        { "*", [](const mpz_class &a, const mpz_class &b) { return mpz_class(a * b); } },
        { "//",
          [](const mpz_class &a, const mpz_class &b) {
              mpz_class floor;
              mpz_fdiv_q(floor.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
              return floor;
          } },
    };
    const auto check = [](const std::string &expression, const mpz_class &expected) {
        QCOMPARE(described(evaluator::evaluate(expression)),
                 described(Kind::integer, QString::fromStdString(expected.get_str())));
    };
    for (const std::int64_t left : operands) {
        const mpz_class exact_left(static_cast<long>(left));
        for (const std::int64_t right : operands) {
            for (const auto &[name, exact] : operations) {
                if (std::string_view(name) != "//" || right != 0)
                    check(literal(left) + name + literal(right),
                          exact(exact_left, mpz_class(static_cast<long>(right))));
            }
        }
        for (unsigned long exponent = 0; exponent <= 64; ++exponent) {
            mpz_class power;
            mpz_pow_ui(power.get_mpz_t(), exact_left.get_mpz_t(), exponent);
            check(literal(left) + "**" + std::to_string(exponent), power);
        }
    }
}

void TestEvaluator::real_text_form_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integral") << 2.0 << "2.0";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("negative zero") << -0.0 << "-0.0";
    QTest::newRow("shortest digits") << 0.1 << "0.1";
    QTest::newRow("all sixteen digits") << 2.0 / 3 << "0.6666666666666666";
    QTest::newRow("seventeen digits") << 110.00000000000001 << "110.00000000000001";
    QTest::newRow("negative") << -123.456 << "-123.456";
    QTest::newRow("smallest fixed exponent") << 0.0001 << "0.0001";
    QTest::newRow("fixed with leading zeros") << 0.00012345 << "0.00012345";
    QTest::newRow("below the fixed range") << 0.00001 << "1e-05";
    QTest::newRow("largest fixed exponent") << 1e15 << "1000000000000000.0";
    QTest::newRow("largest fixed, all digits") << 9999999999999998.0 << "9999999999999998.0";
    QTest::newRow("above the fixed range") << 1e16 << "1e+16";
    QTest::newRow("exponent with digits") << 12345678901234567.0 << "1.2345678901234568e+16";
    QTest::newRow("three exponent digits") << 1e100 << "1e+100";
    QTest::newRow("small with digits") << 1.5e-300 << "1.5e-300";
    QTest::newRow("least subnormal") << 5e-324 << "5e-324";
    QTest::newRow("least normal") << DBL_MIN << "2.2250738585072014e-308";
    QTest::newRow("largest") << DBL_MAX << "1.7976931348623157e+308";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "inf";
    QTest::newRow("negative infinity") << -std::numeric_limits<double>::infinity() << "-inf";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "nan";
    QTest::newRow("negative not a number") << -std::numeric_limits<double>::quiet_NaN() << "nan";
}

void TestEvaluator::real_text_form()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(evaluator::text_form(Number(value))), text);
}

// Every finite value reads back from its text form as itself: same kind, same bits.
void TestEvaluator::text_form_reads_back()
{
    std::mt19937_64 random(20240607);
    std::vector<Number> values{
        Number(0.0),     Number(-0.0),         Number(5e-324),
        Number(DBL_MIN), Number(DBL_MAX),      Number(-DBL_MAX),
        Number(1e15),    Number(1e16),         Number(0.0001),
        Number(0.00001), Number(mpz_class(0)), Number(mpz_class("-123456789012345678901234567890"))
    };
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double real;
        std::memcpy(&real, &bits, sizeof real);
        if (std::isfinite(real))
            values.emplace_back(real);
        // Reals of every decimal exponent in the fixed range and around it.
        values.emplace_back(
                std::ldexp(static_cast<double>(bits >> 11), static_cast<int>(bits % 128) - 128));
        values.emplace_back(static_cast<std::int64_t>(bits));
        values.emplace_back(mpz_class(static_cast<long>(bits))
                            * mpz_class(static_cast<long>(random())));
    }
    for (const Number &value : values) {
        const std::string text = evaluator::text_form(value);
        const Outcome back = evaluator::evaluate(text);
        // The text of the value read back matches; for reals the bits are compared too.
        const auto *real = std::get_if<double>(&value);
        const auto *back_value = std::get_if<Number>(&back);
        const auto *back_real = back_value ? std::get_if<double>(back_value) : nullptr;
        const bool same_bits = !real || (back_real && bits_of(*real) == bits_of(*back_real));
        QVERIFY2(same_bits && described(back) == described(Outcome(value)), text.c_str());
    }
}

namespace {

// A real's significant digits, without leading or trailing zeros, and the decimal exponent
// of the first: "-0.0012" and "-1.2e-03" both give "-12e-3".
QString significant(std::string_view text)
{
    const std::size_t exponent_mark = std::min(text.find('e'), text.size());
    long exponent = 0;
    if (exponent_mark < text.size()) {
        const std::size_t digits_start = exponent_mark + (text[exponent_mark + 1] == '+' ? 2 : 1);
        std::from_chars(text.data() + digits_start, text.data() + text.size(), exponent);
    }
    const std::string_view significand = text.substr(0, exponent_mark);
    const bool negative = !significand.empty() && significand.front() == '-';
    const std::string_view magnitude = significand.substr(negative ? 1 : 0);
    const std::size_t point = std::min(magnitude.find('.'), magnitude.size());
    std::string digits(magnitude.substr(0, point));
    if (point < magnitude.size())
        digits += magnitude.substr(point + 1);
    exponent += static_cast<long>(point) - 1;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return negative ? "-0" : "0";
    exponent -= static_cast<long>(first);
    digits = digits.substr(first, digits.find_last_not_of('0') + 1 - first);
    return QString::fromStdString((negative ? "-" : "") + digits + "e" + std::to_string(exponent));
}

} // namespace

// A real's text form has the shortest digits that read back as it, the nearest to it among
// them: the digits std::to_chars gives. Random binary64 values of every exponent, and of the
// exponents where the text has fixed notation, and decimals of 1 to 17 digits, as read.
void TestEvaluator::real_text_is_shortest()
{
    std::mt19937_64 random(20251215);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = random();
        double real = 0;
        switch (i % 3) {
        case 0:
            std::memcpy(&real, &bits, sizeof real);
            if (!std::isfinite(real))
                continue;
            break;
        case 1:
            // Mostly 2^-21 to 2^59, about 5e-7 to 6e17.
            real = std::ldexp(static_cast<double>(bits >> 11), static_cast<int>(bits % 80) - 73);
            break;
        case 2: {
            // A decimal of 1 to 17 significant digits, the first of weight 1e-8 to 1e19.
            const int digits = static_cast<int>(random() % 17) + 1;
            std::uint64_t lowest = 1; // the least significand of that many digits
            for (int digit = 1; digit < digits; ++digit)
                lowest *= 10;
            const std::string decimal = std::to_string(lowest + random() % (9 * lowest)) + "e"
                    + std::to_string(static_cast<int>(random() % 28) - 8 - (digits - 1));
            std::from_chars(decimal.data(), decimal.data() + decimal.size(), real);
            break;
        }
        }
        char shortest[32];
        const auto [end, error] = std::to_chars(std::begin(shortest), std::end(shortest), real,
                                                std::chars_format::scientific);
        const std::string text = evaluator::text_form(Number(real));
        QVERIFY2(significant(text)
                         == significant(std::string_view(shortest,
                                                         static_cast<std::size_t>(end - shortest))),
                 qPrintable(QString("%1 against %2")
                                    .arg(text.c_str(), QByteArray(shortest, end - shortest))));
    }
}

void TestEvaluator::trim_trailing_zero_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("integral real") << "2.0"
                                   << "2";
    QTest::newRow("negative zero") << "-0.0"
                                   << "-0";
    QTest::newRow("ten") << "10.0"
                         << "10";
    QTest::newRow("exponent notation") << "1e+16"
                                       << "1e+16";
    QTest::newRow("zero inside the fraction") << "10.05"
                                              << "10.05";
    QTest::newRow("fraction ending in zero digits") << "110.00000000000001"
                                                    << "110.00000000000001";
    QTest::newRow("integer") << "100"
                             << "100";
    QTest::newRow("empty") << ""
                           << "";
}

void TestEvaluator::trim_trailing_zero()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(QString::fromStdString(evaluator::trim_trailing_zero(text.toStdString())), trimmed);
}

void TestEvaluator::fitted_data()
{
    // The text given is the trimmed text form, as a result key leaves it.
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("fitted");
    QTest::newRow("fits as it is") << QByteArray("1.2345e+16") << 16 << "1.2345e+16";
    QTest::newRow("shortest digits to fewer")
            << QByteArray("1.2345678901234568e+16") << 16 << "1.2345678901e+16";
    QTest::newRow("integer to exponent notation")
            << QByteArray("2**64") << 16 << "1.8446744074e+19";
    QTest::newRow("real to fewer digits") << QByteArray("2.0**100") << 16 << "1.2676506002e+30";
    QTest::newRow("trailing zeros dropped") << QByteArray("10**20") << 16 << "1e+20";
    QTest::newRow("trimmed real without point")
            << QByteArray("-1000000000000000.0") << 16 << "-1e+15";
    QTest::newRow("fixed notation cut") << QByteArray("2/3") << 16 << "0.66666666666666";
    QTest::newRow("negative fixed notation cut") << QByteArray("-2/3") << 16 << "-0.6666666666666";
    QTest::newRow("cut, not rounded")
            << QByteArray("12345.678901234567") << 16 << "12345.6789012345";
    QTest::newRow("point just after the width")
            << QByteArray("1234567890123456.5") << 16 << "1234567890123456";
    QTest::newRow("point beyond the width")
            << QByteArray("-1234567890123456.5") << 16 << "-1.23456789e+15";
    QTest::newRow("negative exponent notation")
            << QByteArray("-12345678901234567.0") << 16 << "-1.23456789e+16";
    QTest::newRow("small real") << QByteArray("1.2345678901234567e-05") << 16 << "1.2345678901e-05";
    QTest::newRow("integer tie to even, down")
            << QByteArray("10000000000500000000") << 16 << "1e+19";
    QTest::newRow("integer tie to even, up")
            << QByteArray("10000000001500000000") << 16 << "1.0000000002e+19";
    QTest::newRow("integer just above the tie")
            << QByteArray("10000000000500000001") << 16 << "1.0000000001e+19";
    QTest::newRow("real tie to even, down") << QByteArray("10000000000500000.0") << 16 << "1e+16";
    QTest::newRow("real tie to even, up")
            << QByteArray("10000000001500000.0") << 16 << "1.0000000002e+16";
    // The shortest digits end in a 5, but the binary value lies below it.
    QTest::newRow("rounded from the binary value")
            << QByteArray("7.34096129435e+25") << 16 << "7.3409612943e+25";
    QTest::newRow("rounded from the binary value, small")
            << QByteArray("8.78865013655e-10") << 16 << "8.7886501365e-10";
    QTest::newRow("rounding up raises the exponent")
            << QByteArray("99999999999999999999") << 16 << "1e+20";
    QTest::newRow("rounding up adds an exponent digit")
            << QByteArray("10**100-1") << 16 << "1e+100";
    QTest::newRow("exponent of three digits") << QByteArray("2**333") << 16 << "1.74980058e+100";
    QTest::newRow("negative, exponent of three digits")
            << QByteArray("-2.0**-333") << 16 << "-5.71493696e-101";
    QTest::newRow("real rounding up adds an exponent digit")
            << QByteArray("9.999999999999998e+99") << 16 << "1e+100";
    QTest::newRow("million digits") << QByteArray("10**999999") << 16 << "1e+999999";
    QTest::newRow("leading digits of a huge integer")
            << QByteArray("9**999999") << 16 << "3.590846e+954241";
    QTest::newRow("negative huge integer") << QByteArray("-9**999999") << 16 << "-3.59085e+954241";
    QTest::newRow("narrow") << QByteArray("2**64") << 7 << "1.8e+19";
    QTest::newRow("room for one digit only") << QByteArray("2**64") << 6 << "2e+19";
    QTest::newRow("narrower than one digit") << QByteArray("2**64") << 3 << "2e+19";
    QTest::newRow("infinity") << QByteArray("1e400") << 2 << "inf";
}

void TestEvaluator::fitted()
{
    QFETCH(QByteArray, expression);
    QFETCH(int, width);
    QFETCH(QString, fitted);
    const Number value = value_of(expression.constData());
    const std::string text = evaluator::trim_trailing_zero(evaluator::text_form(value));
    QCOMPARE(
            QString::fromStdString(evaluator::fitted(value, text, static_cast<std::size_t>(width))),
            fitted);
}

void TestEvaluator::fitted_text_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<evaluator::TrailingZero>("zero");
    QTest::addColumn<QString>("fitted");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("zero kept") << QByteArray("2.0") << evaluator::TrailingZero::keep << "2.0"
                               << false;
    QTest::newRow("zero trimmed") << QByteArray("2.0") << evaluator::TrailingZero::trim << "2"
                                  << false;
    QTest::newRow("trimmed to fit") << QByteArray("10.0**15") << evaluator::TrailingZero::trim
                                    << "1000000000000000" << false;
    QTest::newRow("kept, cut") << QByteArray("10.0**15") << evaluator::TrailingZero::keep
                               << "1000000000000000" << true;
    QTest::newRow("integer") << QByteArray("2**64") << evaluator::TrailingZero::keep
                             << "1.8446744074e+19" << true;
    QTest::newRow("long fixed notation")
            << QByteArray("2/3") << evaluator::TrailingZero::trim << "0.66666666666666" << true;
    QTest::newRow("integer one digit too long")
            << QByteArray("10**16") << evaluator::TrailingZero::keep << "1e+16" << true;
    QTest::newRow("integer that fits") << QByteArray("-10**14") << evaluator::TrailingZero::keep
                                       << "-100000000000000" << false;
    QTest::newRow("huge integer") << QByteArray("-9**999999") << evaluator::TrailingZero::trim
                                  << "-3.59085e+954241" << true;
}

void TestEvaluator::fitted_text()
{
    QFETCH(QByteArray, expression);
    QFETCH(evaluator::TrailingZero, zero);
    QFETCH(QString, fitted);
    QFETCH(bool, shortened);
    const evaluator::FittedText text =
            evaluator::fitted_text(value_of(expression.constData()), 16, zero);
    QCOMPARE(QString::fromStdString(text.text), fitted);
    QCOMPARE(text.shortened, shortened);
}

// Truncated, never rounded: the digits that a text of the whole integer begins with.
void TestEvaluator::leading_digits_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("count");
    QTest::newRow("fewer digits than wanted")
            << QByteArray("2**64") << 40 << "18446744073709551616" << 20;
    QTest::newRow("as many as wanted") << QByteArray("2**64") << 20 << "18446744073709551616" << 20;
    QTest::newRow("nines are not rounded up") << QByteArray("10**30-1") << 5 << "99999" << 30;
    QTest::newRow("digit count estimated one too many")
            << QByteArray("10**30-1") << 29 << QString(29, u'9') << 30;
    QTest::newRow("negative") << QByteArray("-2**100") << 4 << "1267" << 31;
    QTest::newRow("a million digits") << QByteArray("10**999999") << 3 << "100" << 1000000;
    QTest::newRow("one digit wanted") << QByteArray("-9**999999") << 1 << "3" << 954242;
}

void TestEvaluator::leading_digits()
{
    QFETCH(QByteArray, expression);
    QFETCH(int, wanted);
    QFETCH(QString, digits);
    QFETCH(int, count);
    const Number value = value_of(expression.constData());
    const auto *integer = std::get_if<mpz_class>(&value);
    QVERIFY(integer);
    const evaluator::LeadingDigits leading =
            evaluator::leading_digits(*integer, static_cast<std::size_t>(wanted));
    QCOMPARE(QString::fromStdString(leading.digits), digits);
    QCOMPARE(leading.count, static_cast<std::size_t>(count));
}

QTEST_APPLESS_MAIN(TestEvaluator)

#include "tst_evaluator.moc"
