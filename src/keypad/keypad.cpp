// SPDX-License-Identifier: GPL-3.0-or-later
#include "keypad.h"

#include "evaluator.h"
#include "full_value_number.h"
#include "message.h"
#include "typing.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <variant>

namespace {

Message message_for(evaluator::Failure failure)
{
    switch (failure) {
    case evaluator::Failure::division_by_zero:
        return Message::division_by_zero;
    case evaluator::Failure::malformed:
    case evaluator::Failure::other:
        return Message::error;
    }
    Q_UNREACHABLE();
}

FailureReason reason_for(evaluator::Reason reason)
{
    using evaluator::Reason;
    switch (reason) {
    case Reason::nothing_to_compute:
        return FailureReason::nothing_to_compute;
    case Reason::unclosed_bracket:
        return FailureReason::unclosed_bracket;
    case Reason::unopened_bracket:
        return FailureReason::unopened_bracket;
    case Reason::empty_brackets:
        return FailureReason::empty_brackets;
    case Reason::missing_operand:
        return FailureReason::missing_operand;
    case Reason::missing_left_operand:
        return FailureReason::missing_left_operand;
    case Reason::extra_point:
        return FailureReason::extra_point;
    case Reason::lone_point:
        return FailureReason::lone_point;
    case Reason::cut_exponent:
        return FailureReason::cut_exponent;
    case Reason::leading_zero:
        return FailureReason::leading_zero;
    case Reason::missing_operator:
        return FailureReason::missing_operator;
    case Reason::unknown_character:
        return FailureReason::unknown_character;
    case Reason::division_by_zero:
        return FailureReason::division_by_zero;
    case Reason::zero_to_negative_power:
        return FailureReason::zero_to_negative_power;
    case Reason::call_of_non_function:
        return FailureReason::call_of_non_function;
    case Reason::missing_argument:
        return FailureReason::missing_argument;
    case Reason::unknown_name:
        return FailureReason::unknown_name;
    case Reason::not_finite:
        return FailureReason::not_finite;
    case Reason::negative_square_root:
        return FailureReason::negative_square_root;
    case Reason::integer_too_large:
        return FailureReason::integer_too_large;
    case Reason::too_large_for_real:
        return FailureReason::too_large_for_real;
    case Reason::real_power_too_large:
        return FailureReason::real_power_too_large;
    case Reason::power_not_real:
        return FailureReason::power_not_real;
    case Reason::work_budget_spent:
        return FailureReason::work_budget_spent;
    case Reason::out_of_memory:
        return FailureReason::out_of_memory;
    }
    Q_UNREACHABLE();
}

// The keys' × and ÷ are the evaluator's * and /.
QString shown_as_keys(QString expression)
{
    return expression.replace(u'*', u'×').replace(u'/', u'÷');
}

// A message in place of a result, and why.
struct Failed
{
    Message message;
    Keypad::Failure failure;
};

// A failure that the keypad itself finds, at the entry's characters [at, at + length).
Failed failed(FailureReason reason, const QString &entry, qsizetype at, qsizetype length)
{
    return { Message::error, { reason, at, length, entry.mid(at, length) } };
}

// A result too long for the display: what the display shows, and the value whole.
struct FittedResult
{
    QString shown;
    FullValue full;
};

// A key that the full display has no room for.
struct DisplayFull
{
};

// A key that leaves the display as it was, and a fitted result's whole value with it.
struct Unchanged
{
};

// What a key leaves: the new entry, a result fitted to the display, a message in the
// entry's place, or everything as it was.
using Answer = std::variant<QString, FittedResult, Failed, DisplayFull, Unchanged>;

using evaluator::overloaded;
using evaluator::TrailingZero;

// The entry as the evaluator spells it: the keys' × and ÷ are its * and /.
QString expression_of(QString entry)
{
    return entry.replace(u'×', u'*').replace(u'÷', u'/');
}

// A text for the evaluator, made of parts of the entry and of a key's formula, which
// tells a place in it as a place in the entry. The entry's characters are all ASCII once
// × and ÷ are spelled * and /, so the evaluator's bytes are the text's characters.
class Formula
{
public:
    explicit Formula(const QString &expression) : expression_(expression) { }

    // The expression's characters [from, from + length), to its end when length is -1.
    Formula &entry_part(qsizetype from, qsizetype length = -1)
    {
        const QStringView part = QStringView(expression_).mid(from, length);
        parts_.append({ text_.size(), part.size(), from, part.size() });
        // The whole expression alone, as = hands it over, is shared rather than copied.
        if (text_.isEmpty() && part.size() == expression_.size())
            text_ = expression_;
        else
            text_ += part;
        return *this;
    }

    // The formula's own characters, which a failure tells as the entry's [at, at + length).
    Formula &formula_part(QStringView part, qsizetype at, qsizetype length = 0)
    {
        parts_.append({ text_.size(), part.size(), at, length, false });
        text_ += part;
        return *this;
    }

    [[nodiscard]] const QString &text() const { return text_; }

    [[nodiscard]] Failed failed(const evaluator::Fault &fault) const
    {
        const auto at = std::min(static_cast<qsizetype>(fault.at), text_.size());
        const auto length = std::min(static_cast<qsizetype>(fault.length), text_.size() - at);
        Keypad::Failure failure{ reason_for(fault.reason), expression_.size(), 0,
                                 shown_as_keys(text_.mid(at, length)) };
        // The part that holds the place; past the last, the entry's end.
        for (const Part &part : parts_) {
            if (at >= part.start + part.length)
                continue;
            if (part.of_entry) {
                failure.at = part.entry_at + (at - part.start);
                failure.length = std::min(length, part.start + part.length - at);
            } else {
                failure.at = part.entry_at;
                failure.length = part.entry_length;
            }
            break;
        }
        return { message_for(fault.kind()), std::move(failure) };
    }

private:
    struct Part
    {
        qsizetype start;
        qsizetype length;
        qsizetype entry_at;
        qsizetype entry_length;
        bool of_entry = true;
    };

    const QString &expression_;
    QString text_;
    QVarLengthArray<Part, 5> parts_;
};

evaluator::Outcome evaluate(const Formula &formula)
{
    return evaluator::evaluate(formula.text().toStdString());
}

// A result key's answer: the value's text fitted to the display, with the value
// itself when the fitting shortened it, or the message for the failure.
Answer answer_for(evaluator::Outcome &&outcome, TrailingZero zero, const Formula &formula)
{
    return std::visit(overloaded{
                              [zero](evaluator::Number &&value) -> Answer {
                                  const evaluator::FittedText fitted =
                                          evaluator::fitted_text(value, Keypad::capacity, zero);
                                  QString shown = QString::fromStdString(fitted.text);
                                  if (!fitted.shortened)
                                      return shown;
                                  return FittedResult{
                                      std::move(shown),
                                      FullValue(std::make_shared<const FullValue::Number>(
                                              FullValue::Number{ std::move(value), zero }))
                                  };
                              },
                              [&formula](const evaluator::Fault &fault) -> Answer {
                                  return formula.failed(fault);
                              },
                      },
                      std::move(outcome));
}

Answer clear(const QString &, QStringView)
{
    return QString();
}

Answer erase_last(const QString &entry, QStringView)
{
    QString shorter = entry;
    shorter.chop(1);
    return shorter;
}

// The minus goes in front of the whole entry. On a full entry it would be the
// character that the display cuts off, so the entry stays as it is.
Answer toggle_sign(const QString &entry, QStringView)
{
    if (entry.startsWith(u'-'))
        return entry.mid(1);
    if (entry.size() < Keypad::capacity)
        return u'-' + entry;
    return DisplayFull{};
}

// Nothing checks what a typed key makes until a result key reads it.
Answer type(const QString &entry, QStringView caption)
{
    if (entry.size() < Keypad::capacity)
        return entry + caption.toString();
    return DisplayFull{};
}

// A result key on an empty entry has nothing to compute, whatever its formula adds.
Answer nothing_to_compute()
{
    return Failed{ Message::error, { FailureReason::nothing_to_compute, 0, 0, QString() } };
}

// Squares the last operand: the power binds tighter than anything before it. A failure
// of the square itself is told at the entry's end.
Answer square(const QString &entry, QStringView)
{
    if (entry.isEmpty())
        return nothing_to_compute();
    const QString expression = expression_of(entry);
    Formula formula(expression);
    formula.entry_part(0).formula_part(u"**2", expression.size());
    return answer_for(evaluate(formula), TrailingZero::keep, formula);
}

// A failure of the root itself is told of the whole entry.
Answer square_root(const QString &entry, QStringView)
{
    if (entry.isEmpty())
        return nothing_to_compute();
    const QString expression = expression_of(entry);
    Formula formula(expression);
    formula.formula_part(u"sqrt(", 0, expression.size())
            .entry_part(0)
            .formula_part(u")", expression.size());
    return answer_for(evaluate(formula), TrailingZero::trim, formula);
}

Answer equals(const QString &entry, QStringView)
{
    const QString expression = expression_of(entry);
    Formula formula(expression);
    formula.entry_part(0);
    return answer_for(evaluate(formula), TrailingZero::trim, formula);
}

// The keys' × and ÷ are the evaluator's * and /: a piece ending in one would run
// into the * or / that follows it in a percent formula, making a power ** or a
// floor quotient // that nobody typed.
bool runs_into_the_formula(const QString &piece)
{
    return piece.endsWith(u'*') || piece.endsWith(u'/');
}

// Where `sign` stands as an operator, from `from` on, or -1. The sign right after
// the e of an exponent (1e+16, 1e-05) belongs to its number.
qsizetype operator_sign(const QString &expression, QChar sign, qsizetype from = 0)
{
    qsizetype at = expression.indexOf(sign, from);
    while (at > 0 && expression[at - 1] == u'e')
        at = expression.indexOf(sign, at + 1);
    return at;
}

// An entry A+B becomes A raised by B percent, an entry A-B becomes A lowered by
// B percent. The pieces are pasted into the formulas as text, so precedence
// reaches across them: 5+3-2 is 5*(1+3-2/100).
Answer percent(const QString &entry, QStringView)
{
    const QString expression = expression_of(entry);
    const qsizetype plus = operator_sign(expression, u'+');
    const qsizetype minus = operator_sign(expression, u'-');

    // A sign in front belongs to the number: there is no percentage to apply.
    if (plus == 0 || (plus < 0 && minus == 0)) {
        QString trimmed =
                QString::fromStdString(evaluator::trim_trailing_zero(entry.toStdString()));
        if (trimmed == entry)
            return Unchanged{};
        return trimmed;
    }
    if (entry.isEmpty())
        return nothing_to_compute();
    if (plus < 0 && minus < 0)
        return failed(FailureReason::percent_without_sign, entry, entry.size(), 0);

    // A is what comes before the first operator sign, B what comes between it and the
    // next one of the same kind; any further pieces are ignored.
    const QChar sign = plus > 0 ? u'+' : u'-';
    const qsizetype split = plus > 0 ? plus : minus;
    const qsizetype next = operator_sign(expression, sign, split + 1);
    const qsizetype percentage_length = next < 0 ? expression.size() - split - 1 : next - split - 1;
    const QString base = expression.left(split);
    const QString percentage = expression.mid(split + 1, percentage_length);
    if (runs_into_the_formula(base))
        return failed(FailureReason::percent_piece_ends_in_operator, entry, split - 1, 1);
    if (runs_into_the_formula(percentage))
        return failed(FailureReason::percent_piece_ends_in_operator, entry,
                      split + percentage_length, 1);

    // The formula's own characters are told at the sign, and those after B at its end.
    const qsizetype percentage_end = split + 1 + percentage_length;
    if (sign == u'+') {
        Formula raised(expression);
        raised.entry_part(0, split)
                .formula_part(u"*(1+", split, 1)
                .entry_part(split + 1, percentage_length)
                .formula_part(u"/100)", percentage_end);
        return answer_for(evaluate(raised), TrailingZero::trim, raised);
    }
    Formula share_of(expression);
    share_of.entry_part(0, split)
            .formula_part(u"*(", split, 1)
            .entry_part(split + 1, percentage_length)
            .formula_part(u"/100)", percentage_end);
    // The share is subtracted as the text it would show, before any fitting.
    return std::visit(
            overloaded{
                    [&](const evaluator::Number &share) -> Answer {
                        Formula lowered(expression);
                        lowered.entry_part(0, split + 1)
                                .formula_part(QString::fromStdString(evaluator::text_form(share)),
                                              split + 1, percentage_length);
                        return answer_for(evaluate(lowered), TrailingZero::trim, lowered);
                    },
                    [&share_of](const evaluator::Fault &fault) -> Answer {
                        return share_of.failed(fault);
                    },
            },
            evaluate(share_of));
}

using Announcement = Keypad::Announcement;
using KeyKind = Keypad::KeyKind;

// What presses a key from the keyboard, and what stands for it in a written
// expression. Characters are matched as the keyboard layout typed them, so that one
// map serves the Russian and the English layouts alike.
struct Keyboard
{
    // Characters that stand for the key in a written expression as on the keyboard;
    // the first is its own.
    QStringView written;
    // Characters that press it from the keyboard only: x² and ²√x take the keys that
    // Windows' calculator gives them, Q and Shift+2 (@), which type й and " under the
    // Russian layout. The first is the one on the keyboard key.
    QStringView keyboard_only = {};
    // Keys that type no character; the key's tooltip names these, where it has any,
    // and otherwise the first of its characters.
    std::initializer_list<KeyboardKey> keys = {};
    // Characters that press it twice: ^ writes the power, ××.
    QStringView twice = {};
};

// One row per key: its caption, what it does to the entry, what a screen reader should
// hear after it besides its name, its kind, and its keys on the keyboard.
struct KeyRow
{
    QStringView caption;
    Answer (*answer)(const QString &entry, QStringView caption);
    Announcement announcement;
    KeyKind kind;
    Keyboard keyboard;
};

// The typed keys first: the keypad's list keeps this order.
constexpr KeyRow key_rows[] = {
    { u"0", type, Announcement::nothing, KeyKind::typed, { u"0" } },
    { u"1", type, Announcement::nothing, KeyKind::typed, { u"1" } },
    { u"2", type, Announcement::nothing, KeyKind::typed, { u"2" } },
    { u"3", type, Announcement::nothing, KeyKind::typed, { u"3" } },
    { u"4", type, Announcement::nothing, KeyKind::typed, { u"4" } },
    { u"5", type, Announcement::nothing, KeyKind::typed, { u"5" } },
    { u"6", type, Announcement::nothing, KeyKind::typed, { u"6" } },
    { u"7", type, Announcement::nothing, KeyKind::typed, { u"7" } },
    { u"8", type, Announcement::nothing, KeyKind::typed, { u"8" } },
    { u"9", type, Announcement::nothing, KeyKind::typed, { u"9" } },
    { u".", type, Announcement::nothing, KeyKind::typed, { u".," } },
    { u"+", type, Announcement::nothing, KeyKind::typed, { u"+" } },
    { u"-", type, Announcement::nothing, KeyKind::typed, { u"-−" } },
    { u"×", type, Announcement::nothing, KeyKind::typed, { u"*×", {}, {}, u"^" } },
    // : is the Russian sign of division.
    { u"÷", type, Announcement::nothing, KeyKind::typed, { u"/÷:" } },
    { u"(", type, Announcement::nothing, KeyKind::typed, { u"(" } },
    { u")", type, Announcement::nothing, KeyKind::typed, { u")" } },
    { u"C",
      clear,
      Announcement::display,
      KeyKind::edit,
      { {}, {}, { KeyboardKey::escape, KeyboardKey::delete_key } } },
    { u"⌫",
      erase_last,
      Announcement::display,
      KeyKind::edit,
      { {}, {}, { KeyboardKey::backspace } } },
    { u"⁺/₋", toggle_sign, Announcement::display, KeyKind::edit, { {}, {}, { KeyboardKey::f9 } } },
    { u"x²", square, Announcement::display, KeyKind::result, { {}, u"QqЙй" } },
    { u"²√x", square_root, Announcement::display, KeyKind::result, { {}, u"@\"" } },
    { u"%", percent, Announcement::display, KeyKind::result, { u"%" } },
    { u"=", equals, Announcement::display, KeyKind::result, { u"=", {}, { KeyboardKey::enter } } },
};

const KeyRow *row_of(QStringView caption)
{
    for (const KeyRow &row : key_rows) {
        if (caption == row.caption)
            return &row;
    }
    return nullptr;
}

bool presses(KeyboardKey named, Qt::Key key)
{
    switch (named) {
    case KeyboardKey::enter:
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    case KeyboardKey::backspace:
        return key == Qt::Key_Backspace;
    case KeyboardKey::escape:
        return key == Qt::Key_Escape;
    case KeyboardKey::delete_key:
        return key == Qt::Key_Delete;
    case KeyboardKey::f9:
        return key == Qt::Key_F9;
    }
    Q_UNREACHABLE();
}

QStringList keyboard_names(const Keyboard &keyboard)
{
    QStringList names;
    for (const KeyboardKey key : keyboard.keys)
        names << text_of(key);
    if (names.isEmpty()) {
        const QStringView characters =
                keyboard.keyboard_only.isEmpty() ? keyboard.written : keyboard.keyboard_only;
        names << characters.first(1).toString();
    }
    return names;
}

struct KeyAnswer
{
    Answer answer;
    Announcement announcement;
};

std::optional<KeyAnswer> answer_to(QStringView caption, const QString &entry)
{
    if (const KeyRow *row = row_of(caption))
        return KeyAnswer{ row->answer(entry, row->caption), row->announcement };
    return std::nullopt;
}

// Memory running out for a huge result is an error like any other, told at the entry's end.
std::optional<KeyAnswer> answer_in_memory(QStringView caption, const QString &entry)
{
    try {
        return answer_to(caption, entry);
    } catch (const std::bad_alloc &) {
        return KeyAnswer{ failed(FailureReason::out_of_memory, entry, entry.size(), 0),
                          Announcement::display };
    }
}

} // namespace

QList<Keypad::Key> Keypad::keys()
{
    QList<Key> all;
    for (const KeyRow &row : key_rows)
        all.append({ row.caption.toString(), row.kind, keyboard_names(row.keyboard) });
    return all;
}

namespace {

constexpr bool holds(QStringView characters, QChar character)
{
    for (qsizetype at = 0; at < characters.size(); ++at) {
        if (characters[at] == character)
            return true;
    }
    return false;
}

// The first row that takes the character, as its own or, from the keyboard, as one of
// the keyboard's only, or else that it presses twice.
constexpr std::optional<Keypad::CharacterPress> search_rows(QChar character, Keypad::Source source)
{
    for (const KeyRow &row : key_rows) {
        const Keyboard &keyboard = row.keyboard;
        if (holds(keyboard.written, character)
            || (source == Keypad::Source::keyboard && holds(keyboard.keyboard_only, character)))
            return Keypad::CharacterPress{ row.caption, 1 };
        if (holds(keyboard.twice, character))
            return Keypad::CharacterPress{ row.caption, 2 };
    }
    return std::nullopt;
}

// Typed and pasted characters are ASCII but for a few: theirs are looked up in a table
// that the search above makes when the program is built, rather than searched for
// across every row at each key.
constexpr char16_t ascii_end = 128;
using AsciiPresses = std::array<std::optional<Keypad::CharacterPress>, ascii_end>;

constexpr AsciiPresses ascii_presses(Keypad::Source source)
{
    AsciiPresses presses{};
    for (char16_t code = 0; code < ascii_end; ++code)
        presses[code] = search_rows(QChar(code), source);
    return presses;
}

constexpr AsciiPresses keyboard_ascii_presses = ascii_presses(Keypad::Source::keyboard);
constexpr AsciiPresses written_ascii_presses = ascii_presses(Keypad::Source::written);

} // namespace

std::optional<Keypad::CharacterPress> Keypad::press_for(QChar character, Source source)
{
    if (character.unicode() >= ascii_end)
        return search_rows(character, source);
    switch (source) {
    case Source::keyboard:
        return keyboard_ascii_presses[character.unicode()];
    case Source::written:
        return written_ascii_presses[character.unicode()];
    }
    Q_UNREACHABLE();
}

std::optional<QStringView> Keypad::caption_for_key(Qt::Key key)
{
    for (const KeyRow &row : key_rows) {
        for (const KeyboardKey named : row.keyboard.keys) {
            if (presses(named, key))
                return row.caption;
        }
    }
    return std::nullopt;
}

// All of the state is set, but whether a paste made it: a step's slot may still hold the
// oldest state.
void Keypad::show_entry(State &state, const QString &entry)
{
    state.entry = entry;
    state.full_value.reset();
    state.shown = entry;
    state.look = entry.size() <= large_font_capacity ? Look::large_entry : Look::medium_entry;
    state.failure.reset();
}

Keypad::Display Keypad::press(QStringView caption)
{
    apply(caption, Pressed::alone);
    return display();
}

void Keypad::apply(QStringView caption, Pressed pressed)
{
    State *now = &history_.now();
    std::optional<KeyAnswer> answer = answer_in_memory(caption, now->entry);
    if (!answer) {
        announcement_ = Announcement::nothing;
        return;
    }
    announcement_ = answer->announcement;

    // The state that the answer goes to: a new one when a key pressed alone changes the
    // calculator. The answer tells whether it does, so that a key costs no comparison of
    // whole states.
    const auto answered = [&](bool changed) -> State & {
        if (changed && pressed == Pressed::alone) {
            history_.step();
            now = &history_.now();
            now->pasted = false;
        }
        return *now;
    };
    std::visit(overloaded{
                       // An entry's look follows its length: the same text shown as an
                       // entry has the same look.
                       [&](const QString &entry) {
                           show_entry(answered(now->full_value || now->look == Look::message
                                               || now->entry != entry || now->shown != entry),
                                      entry);
                       },
                       // A fitted result is always a new value.
                       [&](FittedResult &result) {
                           State &state = answered(true);
                           show_entry(state, result.shown);
                           state.full_value = std::move(result.full);
                       },
                       [&](Failed &failed) {
                           QString shown = text_of(failed.message);
                           State &state = answered(now->full_value || now->look != Look::message
                                                   || !now->entry.isEmpty() || now->shown != shown);
                           state.entry.clear();
                           state.full_value.reset();
                           state.shown = std::move(shown);
                           state.look = Look::message;
                           state.failure = std::move(failed.failure);
                       },
                       [this](DisplayFull) { announcement_ = Announcement::display_full; },
                       [](Unchanged) {},
               },
               answer->answer);
}

std::variant<Keypad::Display, Keypad::PasteRefused> Keypad::paste(QStringView text)
{
    if (const std::optional<QStringView> character =
                typing::first_character_without_key(entry(), text))
        return PasteRefused{ Refusal::no_key_for_character, character->toString() };

    // Typed whole and kept only once all of it fits, as one step.
    State before = history_.now();
    bool pressed = false;
    bool overflowed = false;
    typing::read_paste(entry(), text, [&](const typing::PastedPress &press) {
        pressed = true;
        if (press.is_caption) {
            apply(press.text, Pressed::in_a_paste);
            overflowed = announcement_ == Announcement::display_full;
        } else if (entry().size() + press.text.size() <= capacity) {
            show_entry(history_.now(), entry() + press.text.toString());
        } else {
            overflowed = true;
        }
        return !overflowed;
    });
    if (overflowed) {
        history_.now() = std::move(before);
        return PasteRefused{ Refusal::paste_too_long, QString() };
    }
    if (!pressed) {
        announcement_ = Announcement::nothing;
        return display();
    }
    remember(std::move(before));
    announcement_ = Announcement::display;
    return display();
}

// Whether the calculator is as it was in that state: the look and the whole value first,
// which tell most changes apart at once.
bool Keypad::is_in(const State &state) const
{
    const State &now = history_.now();
    const bool same_value = now.full_value.has_value() == state.full_value.has_value()
            && (!now.full_value || now.full_value->is(*state.full_value));
    return now.look == state.look && same_value && now.entry == state.entry
            && now.shown == state.shown;
}

// The paste's keys changed the current state where it lies: it goes to the step's
// slot, and the state before the paste comes back to its own.
void Keypad::remember(State &&before)
{
    if (is_in(before))
        return;
    State after = std::exchange(history_.now(), std::move(before));
    after.pasted = true;
    history_.step();
    history_.now() = std::move(after);
}

std::optional<Keypad::Restored> Keypad::undo()
{
    if (!history_.can_go_back())
        return std::nullopt;
    // Undone, the expression that a result key failed on comes back with its failing
    // place selected, or the caret at it.
    std::optional<Selection> failing_place;
    if (const State &left = history_.now(); left.failure && !left.pasted)
        failing_place = Selection{ left.failure->at, left.failure->at + left.failure->length };
    history_.go_back();
    announcement_ = Announcement::display;
    return Restored{ display(), failing_place };
}

std::optional<Keypad::Restored> Keypad::redo()
{
    if (!history_.can_go_forward())
        return std::nullopt;
    history_.go_forward();
    announcement_ = Announcement::display;
    return Restored{ display(), std::nullopt };
}
