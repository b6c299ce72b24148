// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef TYPING_H
#define TYPING_H

#include <QString>
#include <QStringView>
#include <Qt>

#include <functional>
#include <optional>

// The reading of a pasted text as the keys that typing it would press, with the
// characters that the keypad's keys take, and what of a key event types.
namespace typing {

// One press that a pasted text makes: a key's caption, or the exponent of a number
// in the form the display shows (the e+30 of 1.2676506002e+30), which no key types
// and which is therefore typed whole.
struct PastedPress
{
    QStringView text;
    bool is_caption;
};

// The first character of a pasted text that no key types, if any. Spaces of every
// kind (no-break and thin ones included) and a ' between digits, which group them,
// are skipped; an exponent is typed after the digits of its number.
[[nodiscard]] std::optional<QChar> first_character_without_key(QStringView text);

// Reads a pasted text that holds no character without a key press by press, as typing
// it would press the keys, handing each press to `press` until it returns false. ^ is
// read as ××, and so ** is, and // as ÷÷.
void read_paste(QStringView text, const std::function<bool(const PastedPress &)> &press);

// Whether a key event with these modifiers types: Ctrl, Alt and Meta make shortcuts.
[[nodiscard]] bool modifiers_type(Qt::KeyboardModifiers modifiers);

} // namespace typing

#endif
