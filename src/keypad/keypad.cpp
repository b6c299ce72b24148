// SPDX-License-Identifier: GPL-3.0-or-later
#include "keypad.h"

#include "evaluator.h"
#include "full_value_number.h"
#include "message.h"
#include "typing.h"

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
using Answer = std::variant<QString, FittedResult, Message, DisplayFull, Unchanged>;

using evaluator::overloaded;
using evaluator::TrailingZero;

// The entry as the evaluator spells it: the keys' × and ÷ are its * and /.
QString expression_of(QString entry)
{
    return entry.replace(u'×', u'*').replace(u'÷', u'/');
}

evaluator::Outcome evaluate(const QString &expression)
{
    return evaluator::evaluate(expression.toStdString());
}

// A result key's answer: the value's text fitted to the display, with the value
// itself when the fitting shortened it, or the message for the failure.
Answer answer_for(evaluator::Outcome &&outcome, TrailingZero zero)
{
    return std::visit(
            overloaded{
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
                    [](evaluator::Failure failure) -> Answer { return message_for(failure); },
            },
            std::move(outcome));
}

Answer clear(const QString &)
{
    return QString();
}

Answer erase_last(const QString &entry)
{
    QString shorter = entry;
    shorter.chop(1);
    return shorter;
}

// The minus goes in front of the whole entry. On a full entry it would be the
// character that the display cuts off, so the entry stays as it is.
Answer toggle_sign(const QString &entry)
{
    if (entry.startsWith(u'-'))
        return entry.mid(1);
    if (entry.size() < Keypad::capacity)
        return u'-' + entry;
    return DisplayFull{};
}

Answer type(const QString &entry, QStringView caption)
{
    if (entry.size() < Keypad::capacity)
        return entry + caption.toString();
    return DisplayFull{};
}

// Squares the last operand: the power binds tighter than anything before it.
Answer square(const QString &entry)
{
    return answer_for(evaluate(expression_of(entry) + "**2"), TrailingZero::keep);
}

Answer square_root(const QString &entry)
{
    return answer_for(evaluate("sqrt(" + expression_of(entry) + ")"), TrailingZero::trim);
}

Answer equals(const QString &entry)
{
    return answer_for(evaluate(expression_of(entry)), TrailingZero::trim);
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
Answer percent(const QString &entry)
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
    if (plus < 0 && minus < 0)
        return Message::error;

    // A is what comes before the first operator sign, B what comes between it and the
    // next one of the same kind; any further pieces are ignored.
    const QChar sign = plus > 0 ? u'+' : u'-';
    const qsizetype split = plus > 0 ? plus : minus;
    const qsizetype next = operator_sign(expression, sign, split + 1);
    const QString base = expression.left(split);
    const QString percentage = expression.mid(split + 1, next < 0 ? -1 : next - split - 1);
    if (runs_into_the_formula(base) || runs_into_the_formula(percentage))
        return Message::error;

    if (sign == u'+')
        return answer_for(evaluate(base + "*(1+" + percentage + "/100)"), TrailingZero::trim);
    // The share is subtracted as the text it would show, before any fitting.
    return std::visit(
            overloaded{
                    [&base](const evaluator::Number &share) -> Answer {
                        const QString share_text =
                                QString::fromStdString(evaluator::text_form(share));
                        return answer_for(evaluate(base + "-" + share_text), TrailingZero::trim);
                    },
                    [](evaluator::Failure failure) -> Answer { return message_for(failure); },
            },
            evaluate(base + "*(" + percentage + "/100)"));
}

// Keys that put their caption at the end of the entry; nothing checks what they
// make until a result key reads it.
constexpr QStringView typed_captions[] = {
    u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8",
    u"9", u".", u"+", u"-", u"×", u"÷", u"(", u")",
};

using Announcement = Keypad::Announcement;
using KeyKind = Keypad::KeyKind;

struct KeyAction
{
    QStringView caption;
    Answer (*answer)(const QString &entry);
    Announcement announcement;
    KeyKind kind;
};

constexpr KeyAction key_actions[] = {
    { u"C", clear, Announcement::display, KeyKind::edit },
    { u"⌫", erase_last, Announcement::display, KeyKind::edit },
    { u"⁺/₋", toggle_sign, Announcement::display, KeyKind::edit },
    { u"x²", square, Announcement::display, KeyKind::result },
    { u"²√x", square_root, Announcement::display, KeyKind::result },
    { u"%", percent, Announcement::display, KeyKind::result },
    { u"=", equals, Announcement::display, KeyKind::result },
};

struct KeyAnswer
{
    Answer answer;
    Announcement announcement;
};

std::optional<KeyAnswer> answer_to(QStringView caption, const QString &entry)
{
    for (const QStringView typed : typed_captions) {
        if (caption == typed)
            return KeyAnswer{ type(entry, caption), Announcement::nothing };
    }
    for (const KeyAction &key : key_actions) {
        if (caption == key.caption)
            return KeyAnswer{ key.answer(entry), key.announcement };
    }
    return std::nullopt;
}

// Memory running out for a huge result is an error like any other.
std::optional<KeyAnswer> answer_in_memory(QStringView caption, const QString &entry)
{
    try {
        return answer_to(caption, entry);
    } catch (const std::bad_alloc &) {
        return KeyAnswer{ Message::error, Announcement::display };
    }
}

} // namespace

QList<Keypad::Key> Keypad::keys()
{
    QList<Key> all;
    for (const QStringView typed : typed_captions)
        all.append({ typed.toString(), KeyKind::typed });
    for (const KeyAction &key : key_actions)
        all.append({ key.caption.toString(), key.kind });
    return all;
}

void Keypad::show_entry(const QString &entry)
{
    full_value_.reset();
    entry_ = entry;
    shown_.text = entry_;
    shown_.look = entry_.size() <= large_font_capacity ? Look::large_entry : Look::medium_entry;
}

Keypad::Display Keypad::press(QStringView caption)
{
    Step step{ state(), std::nullopt };
    step.selection = apply(caption);
    remember(std::move(step));
    return shown_;
}

std::optional<Keypad::Selection> Keypad::apply(QStringView caption)
{
    std::optional<KeyAnswer> answer = answer_in_memory(caption, entry_);
    if (!answer) {
        shown_.announcement = Announcement::nothing;
        return std::nullopt;
    }

    std::optional<Selection> failed_at;
    shown_.announcement = answer->announcement;
    std::visit(overloaded{
                       [&](const QString &entry) { show_entry(entry); },
                       [&](FittedResult &result) {
                           show_entry(result.shown);
                           full_value_ = std::move(result.full);
                       },
                       [&](Message message) {
                           // The caret after the expression that failed.
                           failed_at = Selection{ entry_.size(), entry_.size() };
                           entry_.clear();
                           shown_.text = text_of(message);
                           shown_.look = Look::message;
                           full_value_.reset();
                       },
                       [this](DisplayFull) { shown_.announcement = Announcement::display_full; },
                       [](Unchanged) {},
               },
               answer->answer);
    return failed_at;
}

std::variant<Keypad::Display, Keypad::PasteRefused> Keypad::paste(QStringView text)
{
    if (const std::optional<QChar> character = typing::first_character_without_key(text))
        return PasteRefused{ Refusal::no_key_for_character, QString(*character) };

    // Typed whole and kept only once all of it fits, as one step.
    State before = state();
    bool pressed = false;
    bool overflowed = false;
    typing::read_paste(text, [&](const typing::PastedPress &press) {
        pressed = true;
        if (press.is_caption) {
            static_cast<void>(apply(press.text));
            overflowed = shown_.announcement == Announcement::display_full;
        } else if (entry_.size() + press.text.size() <= capacity) {
            show_entry(entry_ + press.text.toString());
        } else {
            overflowed = true;
        }
        return !overflowed;
    });
    if (overflowed) {
        restore(std::move(before));
        return PasteRefused{ Refusal::paste_too_long, QString() };
    }
    if (!pressed) {
        shown_.announcement = Announcement::nothing;
        return shown_;
    }
    remember({ std::move(before), std::nullopt });
    shown_.announcement = Announcement::display;
    return shown_;
}

Keypad::State Keypad::state() const
{
    return { entry_, full_value_, shown_.text, shown_.look };
}

// Whether the calculator is as it was in that state: the look and the whole value first,
// which tell most changes apart at once.
bool Keypad::is_in(const State &state) const
{
    const bool same_value = full_value_.has_value() == state.full_value.has_value()
            && (!full_value_ || full_value_->is(*state.full_value));
    return shown_.look == state.look && same_value && entry_ == state.entry
            && shown_.text == state.shown;
}

void Keypad::restore(State &&state)
{
    entry_ = std::move(state.entry);
    full_value_ = std::move(state.full_value);
    shown_.text = std::move(state.shown);
    shown_.look = state.look;
}

void Keypad::remember(Step &&step)
{
    if (is_in(step.state))
        return;
    redo_steps_.clear();
    undo_steps_.push(std::move(step));
}

std::optional<Keypad::Restored> Keypad::undo()
{
    if (undo_steps_.empty())
        return std::nullopt;
    Step step = undo_steps_.pop();
    redo_steps_.push({ state(), step.selection });
    restore(std::move(step.state));
    shown_.announcement = Announcement::display;
    return Restored{ shown_, step.selection };
}

std::optional<Keypad::Restored> Keypad::redo()
{
    if (redo_steps_.empty())
        return std::nullopt;
    Step step = redo_steps_.pop();
    undo_steps_.push({ state(), step.selection });
    restore(std::move(step.state));
    shown_.announcement = Announcement::display;
    return Restored{ shown_, std::nullopt };
}
