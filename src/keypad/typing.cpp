// SPDX-License-Identifier: GPL-3.0-or-later
#include "typing.h"

#include "keypad.h"

namespace typing {

namespace {

bool is_digit(QStringView text, qsizetype at)
{
    return at >= 0 && at < text.size() && text[at].isDigit();
}

// How long the exponent that starts at `at` is (e, an optional sign, digits), right
// after the digits or the point of a number; 0 where none starts.
qsizetype exponent_length(QStringView text, qsizetype at)
{
    if (text[at] != u'e' || !(is_digit(text, at - 1) || (at > 0 && text[at - 1] == u'.')))
        return 0;
    qsizetype end = at + 1;
    if (end < text.size() && (text[end] == u'+' || text[end] == u'-'))
        ++end;
    if (!is_digit(text, end))
        return 0;
    while (is_digit(text, end))
        ++end;
    return end - at;
}

bool is_skipped(QStringView text, qsizetype at)
{
    return text[at].isSpace()
            || (text[at] == u'\'' && is_digit(text, at - 1) && is_digit(text, at + 1));
}

// Reads the text press by press, handing each to `press` while it returns true, if
// given; stops at the first character that no key types, and returns it.
std::optional<QChar> read(QStringView text, const std::function<bool(const PastedPress &)> *press)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (is_skipped(text, at))
            continue;
        if (const qsizetype exponent = exponent_length(text, at)) {
            if (press && !(*press)({ text.mid(at, exponent), false }))
                return std::nullopt;
            at += exponent - 1;
            continue;
        }
        const std::optional<Keypad::CharacterPress> pressed =
                Keypad::press_for(text[at], Keypad::Source::written);
        if (!pressed)
            return text[at];
        for (int time = 0; press && time < pressed->times; ++time) {
            if (!(*press)({ pressed->caption, true }))
                return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QChar> first_character_without_key(QStringView text)
{
    return read(text, nullptr);
}

void read_paste(QStringView text, const std::function<bool(const PastedPress &)> &press)
{
    static_cast<void>(read(text, &press));
}

bool modifiers_type(Qt::KeyboardModifiers modifiers)
{
    return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace typing
