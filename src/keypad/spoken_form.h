// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SPOKEN_FORM_H
#define SPOKEN_FORM_H

#include <QString>

// What a screen reader should say for a display text, in words that a Russian voice
// (espeak-ng) reads as what the display shows. A number is said as its value: the voice
// would pass over a minus or a point in front, read the digits after a point as one large
// number and an exponent as the letter e, and break a run of more than twelve digits
// into loose groups. Every operator, bracket and the blank display have words of their
// own (see message.h), which the voice would otherwise skip. A message is said as it shows.
[[nodiscard]] QString spoken_form(const QString &display);

#endif
