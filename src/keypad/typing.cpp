// SPDX-License-Identifier: GPL-3.0-or-later
#include "typing.h"

namespace typing {

namespace {

// What a character means: in a written expression as on the keyboard, or on the
// keyboard only, where a letter or a sign stands for a key that has no character.
enum class Meaning { written, shortcut };

struct TypedCharacter
{
    char16_t character;
    QStringView caption;
    Meaning meaning;
};

constexpr auto written = Meaning::written;
constexpr auto shortcut = Meaning::shortcut;

// Beside the characters of the captions, what keyboards type for them. x² and ²√x
// take the keys that Windows' calculator gives them, Q and Shift+2 (@); under the
// Russian layout those keys type й and ".
constexpr TypedCharacter typed_characters[] = {
    { u'0', u"0", written },    { u'1', u"1", written },    { u'2', u"2", written },
    { u'3', u"3", written },    { u'4', u"4", written },    { u'5', u"5", written },
    { u'6', u"6", written },    { u'7', u"7", written },    { u'8', u"8", written },
    { u'9', u"9", written },    { u'.', u".", written },    { u',', u".", written },
    { u'+', u"+", written },    { u'-', u"-", written },    { u'−', u"-", written },
    { u'*', u"×", written },    { u'×', u"×", written },    { u'/', u"÷", written },
    { u'÷', u"÷", written },    { u'(', u"(", written },    { u')', u")", written },
    { u'%', u"%", written },    { u'=', u"=", written },    { u'q', u"x²", shortcut },
    { u'Q', u"x²", shortcut },  { u'й', u"x²", shortcut },  { u'Й', u"x²", shortcut },
    { u'@', u"²√x", shortcut }, { u'"', u"²√x", shortcut },
};

const TypedCharacter *typed_character(QChar character)
{
    for (const TypedCharacter &typed : typed_characters) {
        if (character == typed.character)
            return &typed;
    }
    return nullptr;
}

struct NamedKey
{
    Qt::Key key;
    QStringView caption;
};

constexpr NamedKey named_keys[] = {
    { Qt::Key_Return, u"=" }, { Qt::Key_Enter, u"=" },  { Qt::Key_Backspace, u"⌫" },
    { Qt::Key_Escape, u"C" }, { Qt::Key_Delete, u"C" }, { Qt::Key_F9, u"⁺/₋" },
};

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
    constexpr QStringView power = u"×";
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (is_skipped(text, at))
            continue;
        if (const qsizetype exponent = exponent_length(text, at)) {
            if (press && !(*press)({ text.mid(at, exponent), false }))
                return std::nullopt;
            at += exponent - 1;
            continue;
        }
        if (text[at] == u'^') {
            if (press && !((*press)({ power, true }) && (*press)({ power, true })))
                return std::nullopt;
            continue;
        }
        const std::optional<QStringView> caption = caption_written_as(text[at]);
        if (!caption)
            return text[at];
        if (press && !(*press)({ *caption, true }))
            return std::nullopt;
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

std::optional<QStringView> caption_for_text(QStringView text)
{
    if (text.size() != 1)
        return std::nullopt;
    if (const TypedCharacter *typed = typed_character(text.front()))
        return typed->caption;
    return std::nullopt;
}

std::optional<QStringView> caption_for_key(Qt::Key key)
{
    for (const NamedKey &named : named_keys) {
        if (key == named.key)
            return named.caption;
    }
    return std::nullopt;
}

std::optional<QStringView> caption_written_as(QChar character)
{
    const TypedCharacter *typed = typed_character(character);
    if (typed == nullptr || typed->meaning != Meaning::written)
        return std::nullopt;
    return typed->caption;
}

bool modifiers_type(Qt::KeyboardModifiers modifiers)
{
    return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace typing
