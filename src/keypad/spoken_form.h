// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SPOKEN_FORM_H
#define SPOKEN_FORM_H

#include <QString>

// What a screen reader should say for a display text. A number is said as its value
// in the fewest words, in a form that a Russian voice reads right: espeak-ng passes
// over a minus, reads the digits after a point as one large number, and an exponent
// as the letter e. Anything else, an expression or a message, is said as it shows.
[[nodiscard]] QString spoken_form(const QString &display);

#endif
