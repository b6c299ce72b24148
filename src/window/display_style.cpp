// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_style.h"

DisplayFont font_of(Keypad::Look look)
{
    switch (look) {
    case Keypad::Look::large_entry:
        return { 60, QStringLiteral("Calibri") };
    case Keypad::Look::medium_entry:
        return { 30, QStringLiteral("Calibri") };
    case Keypad::Look::message:
        return { 15, QStringLiteral("MS Shell Dlg 2") };
    }
    Q_UNREACHABLE();
}

QString style_sheet_of(Keypad::Look look)
{
    const DisplayFont font = font_of(look);
    return QStringLiteral("font: %1pt \"%2\";\ncolor: rgb(255, 255, 255);")
            .arg(font.points)
            .arg(font.family);
}
