// SPDX-License-Identifier: GPL-3.0-or-later
#include "typing.h"

#include "keypad.h"

namespace typing {

namespace {

// Only the ASCII digits make a number: a digit of another script (٣, ５) would show
// on the display as itself, and read as nothing that the evaluator knows.
bool is_digit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

bool is_digit(QStringView text, qsizetype at)
{
    return at >= 0 && at < text.size() && is_digit(text[at]);
}

// Characters that web pages and editors carry unseen, which only break, join or
// direct the text around them: the soft hyphen, the zero-width space, non-joiner and
// joiner, the word joiner, the byte order mark, the direction marks, and the direction
// embeddings and isolates. The overrides (U+202D, U+202E) are not among them: they
// reverse what is seen, so that the digits read would not be the digits shown.
bool is_unseen_mark(QChar character)
{
    switch (character.unicode()) {
    case 0x00AD: // soft hyphen
    case 0x061C: // Arabic letter mark
    case 0x200B: // zero-width space
    case 0x200C: // zero-width non-joiner
    case 0x200D: // zero-width joiner
    case 0x200E: // left-to-right mark
    case 0x200F: // right-to-left mark
    case 0x202A: // left-to-right embedding
    case 0x202B: // right-to-left embedding
    case 0x202C: // pop directional formatting
    case 0x2060: // word joiner
    case 0x2066: // left-to-right isolate
    case 0x2067: // right-to-left isolate
    case 0x2068: // first strong isolate
    case 0x2069: // pop directional isolate
    case 0xFEFF: // byte order mark, zero-width no-break space
        return true;
    default:
        return false;
    }
}

bool is_skipped(QStringView text, qsizetype at)
{
    return text[at].isSpace() || is_unseen_mark(text[at])
            || (text[at] == u'\'' && is_digit(text, at - 1) && is_digit(text, at + 1));
}

// The whole character at `at`: both halves of a surrogate pair, as an emoji is.
QStringView character_at(QStringView text, qsizetype at)
{
    const bool pair =
            text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
    return text.mid(at, pair ? 2 : 1);
}

// The texts that the display shows for a real that has no finite value. With what ⌫
// leaves of them, they are read only where a result stands: at the start of the entry,
// after the minus that ⁺/₋ puts there.
constexpr QStringView words_without_value[] = { u"inf", u"nan" };

// How much of a word without a value starts at `at`: all of it, or what ⌫ left.
qsizetype word_without_value_length(QStringView text, qsizetype at)
{
    for (const QStringView word : words_without_value) {
        qsizetype length = 0;
        while (length < word.size() && at + length < text.size()
               && text[at + length] == word[length])
            ++length;
        if (length > 0)
            return length;
    }
    return 0;
}

// The reading of an entry and the text pasted after it, character by character, with
// what the characters read so far leave: where in the entry they stand, and what the
// number being read holds. An exponent is e after a number's digits, and its sign right
// after the e belongs to the number: 1e+30 is one number, and 1e+3e+3 holds one too
// many. After the e any key may follow, as after a result that ⌫ cut (1e, 1e+, 1e(2).
class Reader
{
public:
    // Reads `text`, handing each press to `press` while it returns true, if given;
    // stops at the first character that no key types, and returns it whole.
    std::optional<QStringView> read(QStringView text,
                                    const std::function<bool(const PastedPress &)> *press);

private:
    enum class Place {
        // Nothing read yet: where a result stands.
        start,
        // After a minus at the start, as ⁺/₋ puts it in front of a result.
        after_leading_minus,
        elsewhere,
    };

    Place place_ = Place::start;
    // The number being read, if the last character read belongs to one.
    bool in_number_ = false;
    bool number_has_digit_ = false;
    bool number_has_exponent_ = false;
    // The last character read is an exponent's e, whose sign belongs to the number.
    bool after_exponent_mark_ = false;

    void read_caption(QChar character);
};

void Reader::read_caption(QChar character)
{
    const bool minus = character == u'-' || character == u'−';
    const bool sign = minus || character == u'+';
    if (is_digit(character) || character == u'.' || (sign && after_exponent_mark_)) {
        if (!in_number_) {
            number_has_digit_ = false;
            number_has_exponent_ = false;
        }
        in_number_ = true;
        number_has_digit_ = number_has_digit_ || is_digit(character);
    } else {
        in_number_ = false;
    }
    after_exponent_mark_ = false;
    place_ = place_ == Place::start && minus ? Place::after_leading_minus : Place::elsewhere;
}

std::optional<QStringView> Reader::read(QStringView text,
                                        const std::function<bool(const PastedPress &)> *press)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (is_skipped(text, at))
            continue;
        if (text[at] == u'e' && in_number_ && number_has_digit_ && !number_has_exponent_) {
            if (press && !(*press)({ text.mid(at, 1), false }))
                return std::nullopt;
            number_has_exponent_ = true;
            after_exponent_mark_ = true;
            place_ = Place::elsewhere;
            continue;
        }
        if (const qsizetype word =
                    place_ == Place::elsewhere ? 0 : word_without_value_length(text, at)) {
            if (press && !(*press)({ text.mid(at, word), false }))
                return std::nullopt;
            in_number_ = false;
            after_exponent_mark_ = false;
            place_ = Place::elsewhere;
            at += word - 1;
            continue;
        }
        const std::optional<Keypad::CharacterPress> pressed =
                Keypad::press_for(text[at], Keypad::Source::written);
        if (!pressed)
            return character_at(text, at);
        for (int time = 0; press && time < pressed->times; ++time) {
            if (!(*press)({ pressed->caption, true }))
                return std::nullopt;
        }
        read_caption(pressed->caption.front());
    }
    return std::nullopt;
}

// A reader that has read the entry, which keys and earlier pastes made of characters
// that it reads.
Reader reader_after(QStringView entry)
{
    Reader reader;
    static_cast<void>(reader.read(entry, nullptr));
    return reader;
}

} // namespace

std::optional<QStringView> first_character_without_key(QStringView entry, QStringView text)
{
    return reader_after(entry).read(text, nullptr);
}

void read_paste(QStringView entry, QStringView text,
                const std::function<bool(const PastedPress &)> &press)
{
    static_cast<void>(reader_after(entry).read(text, &press));
}

bool modifiers_type(Qt::KeyboardModifiers modifiers)
{
    return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace typing
