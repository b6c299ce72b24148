// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DISPLAY_STYLE_H
#define DISPLAY_STYLE_H

#include "keypad.h"

#include <QString>

// The font of each of the display's looks, the one that fits its text.
struct DisplayFont
{
    int points;
    QString family;
};

[[nodiscard]] DisplayFont font_of(Keypad::Look look);

// The display's style sheet for each of its looks: its font, in white on the window's
// green. The window sets it, and the design test measures the widest texts in it.
[[nodiscard]] QString style_sheet_of(Keypad::Look look);

#endif
