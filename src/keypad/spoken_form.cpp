// SPDX-License-Identifier: GPL-3.0-or-later
#include "spoken_form.h"

#include "message.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>
#include <utility>

namespace {

// The voice reads a run of up to this many digits as one number, with the words for its
// size, and a longer run as loose groups of digits.
constexpr qsizetype digits_read_whole = 12;
// Trillions above those digits, quadrillions above the trillions.
constexpr qsizetype digits_per_unit = 3;

QString space_separated(const QString &first, const QString &second)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + u' ' + second;
}

QStringView without_leading_zeros(QStringView digits)
{
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits = digits.mid(1);
    return digits;
}

// The digits of an integer part above the twelfth, as counts of quadrillions and
// trillions; nothing for a shorter integer part.
QString spoken_units(QStringView digits)
{
    if (digits.size() <= digits_read_whole)
        return {};
    const QStringView above = digits.left(digits.size() - digits_read_whole);
    const qsizetype trillion_digits = qMin(above.size(), digits_per_unit);
    const std::pair<QStringView, LargeUnit> units[] = {
        { above.left(above.size() - trillion_digits), LargeUnit::quadrillion },
        { above.right(trillion_digits), LargeUnit::trillion },
    };
    QString spoken;
    for (const auto &[count_digits, unit] : units) {
        const qulonglong count = count_digits.toULongLong();
        if (count != 0)
            spoken = space_separated(spoken, QString::number(count) + u' ' + text_of(unit, count));
    }
    return spoken;
}

// Digits one by one, as a calculator's display is read out, without the zeros at the
// end, which add nothing to the value, but for one that stands for them all.
QString one_by_one(QStringView digits, qsizetype at_least)
{
    while (digits.size() > at_least && digits.endsWith(u'0'))
        digits.chop(1);
    QStringList single;
    for (const QChar digit : digits)
        single << QString(digit);
    return single.join(u' ');
}

// The digits before and after the point, in words the voice reads right: it would read
// the digits after a point as one large number. A point with no digit before it, as
// typed, or none after it is said: the voice would pass over it, and what shows differs.
// Before a second point, a zero keeps the first one heard.
QString spoken_digits(const QRegularExpressionMatch &number, bool point_follows)
{
    const QStringView whole = number.capturedView(u"whole");
    const QStringView fraction = number.capturedView(u"fraction");
    if (whole.isEmpty())
        return text_of(SpokenWord::point) + u' ' + one_by_one(fraction, 1);

    // Zeros in front add nothing to the value, and the voice would read them as digits.
    const QString rest = without_leading_zeros(whole.right(digits_read_whole)).toString();
    const QString after_point = one_by_one(fraction, point_follows ? 1 : 0);
    const QString value = after_point.isEmpty() ? rest : rest + u'.' + after_point;
    const QString units = spoken_units(whole);
    const QString spoken = units.isEmpty() || value != u"0" ? space_separated(units, value) : units;
    if (number.hasCaptured(u"point") && fraction.isEmpty())
        return space_separated(spoken, text_of(SpokenWord::point));
    return spoken;
}

// A number as its value: see spoken_digits. An exponent is said as a power of ten.
QString spoken_number(const QRegularExpressionMatch &number, bool point_follows)
{
    QString spoken = spoken_digits(number, point_follows);
    if (!number.hasCaptured(u"exponent"))
        return spoken;

    // An exponent cut by the display's width, or by ⌫, is said as far as it goes.
    spoken = space_separated(spoken, text_of(SpokenWord::times_ten_to_the_power));
    const QStringView sign = number.capturedView(u"sign");
    const QStringView power = number.capturedView(u"power");
    if (sign == u"-")
        spoken = space_separated(spoken, text_of(SpokenWord::minus));
    else if (sign == u"+" && power.isEmpty())
        spoken = space_separated(spoken, text_of(SpokenWord::plus));
    return space_separated(spoken, without_leading_zeros(power).toString());
}

struct Symbol
{
    QStringView shown;
    SpokenWord word;
};

// The doubled operators come before the single ones, which they begin with.
constexpr Symbol symbols[] = {
    { u"××", SpokenWord::to_the_power },
    { u"÷÷", SpokenWord::floor_divided_by },
    { u"×", SpokenWord::times },
    { u"÷", SpokenWord::divided_by },
    { u"+", SpokenWord::plus },
    { u"-", SpokenWord::minus },
    { u"(", SpokenWord::opening_bracket },
    { u")", SpokenWord::closing_bracket },
    { u".", SpokenWord::point },
    { u"inf", SpokenWord::infinity },
    { u"nan", SpokenWord::not_a_number },
};

std::optional<Symbol> symbol_at(QStringView text)
{
    for (const Symbol &symbol : symbols) {
        if (text.startsWith(symbol.shown))
            return symbol;
    }
    return std::nullopt;
}

} // namespace

QString spoken_form(const QString &display)
{
    if (display.isEmpty())
        return text_of(SpokenWord::blank);

    // A number has a digit before or after its point; its exponent, from a result, may
    // have been cut anywhere after the e.
    static const QRegularExpression number(QStringLiteral(
            R"((?<whole>\d*)(?:(?<point>\.)(?<fraction>\d*))?(?:(?<exponent>e)(?<sign>[+-]?)(?<power>\d*))?)"));
    // What is left of inf or nan after ⌫.
    static const QRegularExpression letters(QStringLiteral("[a-z]+"));

    QString spoken;
    qsizetype at = 0;
    while (at < display.size()) {
        const QRegularExpressionMatch digits =
                number.match(display, at, QRegularExpression::NormalMatch,
                             QRegularExpression::AnchorAtOffsetMatchOption);
        if (!digits.capturedView(u"whole").isEmpty()
            || !digits.capturedView(u"fraction").isEmpty()) {
            at += digits.capturedLength();
            const bool point_follows = at < display.size() && display[at] == u'.';
            spoken = space_separated(spoken, spoken_number(digits, point_follows));
            continue;
        }
        if (const std::optional<Symbol> symbol = symbol_at(QStringView(display).mid(at))) {
            spoken = space_separated(spoken, text_of(symbol->word));
            at += symbol->shown.size();
            continue;
        }
        const QRegularExpressionMatch word =
                letters.match(display, at, QRegularExpression::NormalMatch,
                              QRegularExpression::AnchorAtOffsetMatchOption);
        if (word.hasMatch()) {
            spoken = space_separated(spoken, word.captured());
            at += word.capturedLength();
            continue;
        }
        // A text that no key makes, such as a message, is said as it shows.
        return display;
    }
    return spoken;
}
