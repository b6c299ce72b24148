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

// One press that a pasted text makes: a key's caption, or what the display shows
// and no key types, which is therefore typed as it is: the e of an exponent (1.2e+30),
// and inf and nan where a result stands.
struct PastedPress
{
    QStringView text;
    bool is_caption;
};

// The first character of a text pasted after `entry` that no key types, if any, whole
// (both halves of an emoji). Spaces of every kind (no-break and thin ones included),
// the marks that web pages carry unseen (zero-width spaces, soft hyphens, direction
// marks) and a ' between digits, which groups them, are skipped. Only ASCII digits make
// numbers. A number takes one e, after its digits, and the sign right after the e is
// its own; inf and nan, and what ⌫ leaves of them, stand only at the start of the
// entry, after a minus if any: so every display that keys make pastes back as itself.
[[nodiscard]] std::optional<QStringView> first_character_without_key(QStringView entry,
                                                                     QStringView text);

// Reads a text pasted after `entry` that holds no character without a key press by
// press, as typing it would press the keys, handing each press to `press` until it
// returns false. ^ is read as ××, and so ** is, and // as ÷÷.
void read_paste(QStringView entry, QStringView text,
                const std::function<bool(const PastedPress &)> &press);

// Whether a key event with these modifiers types: Ctrl, Alt and Meta make shortcuts.
[[nodiscard]] bool modifiers_type(Qt::KeyboardModifiers modifiers);

} // namespace typing

#endif
