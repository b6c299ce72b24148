// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef TYPING_H
#define TYPING_H

#include <QString>
#include <QStringView>
#include <Qt>

#include <functional>
#include <optional>

// What the keyboard presses: a typed character or a key without one turned into the
// caption of the key it stands for. Characters are matched as the keyboard layout
// typed them, so that one map serves the Russian and the English layouts alike.
namespace typing {

// The caption of the key that the text of a key event presses, if any: digits, the
// point (. or ,), the operators (+, - or −, * or ×, / or ÷), the parentheses, %, =,
// q for x² and @ for ²√x (й and " on the same keys of the Russian layout).
[[nodiscard]] std::optional<QStringView> caption_for_text(QStringView text);

// The caption of the key that a key without a character of its own presses, if any:
// Enter and Return press =, Backspace ⌫, Escape and Delete C, and F9 ⁺/₋.
[[nodiscard]] std::optional<QStringView> caption_for_key(Qt::Key key);

// The caption of the key that a character of a written expression stands for, if
// any: the characters above but the keyboard's own q, й, @ and ".
[[nodiscard]] std::optional<QStringView> caption_written_as(QChar character);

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
