// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DISPLAY_STYLE_H
#define DISPLAY_STYLE_H

#include "keypad.h"

#include <QString>

// The display's style sheet for each of its looks: the font that fits the text, in
// white on the window's green. The window sets it, and the design test measures the
// widest texts in it.
[[nodiscard]] QString style_sheet_of(Keypad::Look look);

#endif
