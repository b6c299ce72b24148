// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_style.h"

namespace {

QString white_text_in(int points, const QString &family)
{
    return QStringLiteral("font: %1pt \"%2\";\ncolor: rgb(255, 255, 255);").arg(points).arg(family);
}

} // namespace

QString style_sheet_of(Keypad::Look look)
{
    switch (look) {
    case Keypad::Look::large_entry:
        return white_text_in(60, QStringLiteral("Calibri"));
    case Keypad::Look::medium_entry:
        return white_text_in(30, QStringLiteral("Calibri"));
    case Keypad::Look::message:
        return white_text_in(15, QStringLiteral("MS Shell Dlg 2"));
    }
    Q_UNREACHABLE();
}
