// SPDX-License-Identifier: GPL-3.0-or-later
#include "spoken_form.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString minus = QStringLiteral("минус ");

// The digits after the point one by one, as a calculator's display is read out,
// without the zeros at the end, which add nothing to the value.
QString spoken_fraction(QStringView digits)
{
    while (digits.endsWith(u'0'))
        digits.chop(1);
    QStringList single;
    for (const QChar digit : digits)
        single << QString(digit);
    return single.isEmpty() ? QString() : u'.' + single.join(u' ');
}

} // namespace

QString spoken_form(const QString &display)
{
    static const QRegularExpression number(
            QStringLiteral(R"(^(-?)(\d+)(?:\.(\d*))?(?:e([+-])0*(\d+))?$)"));
    const QRegularExpressionMatch parts = number.match(display);
    if (!parts.hasMatch())
        return display;

    const QString sign = parts.captured(1).isEmpty() ? QString() : minus;
    const QString mantissa = parts.captured(2) + spoken_fraction(parts.capturedView(3));
    if (!parts.hasCaptured(5))
        return sign + mantissa;

    const QString power = QStringLiteral("10 в степени ")
            + (parts.captured(4) == u"-" ? minus : QString()) + parts.captured(5);
    if (mantissa == u"1")
        return sign + power;
    return sign + mantissa + QStringLiteral(" на ") + power;
}
