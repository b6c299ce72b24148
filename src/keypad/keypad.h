// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KEYPAD_H
#define KEYPAD_H

#include "full_value.h"
#include "history.h"
#include "message.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <Qt>

#include <optional>
#include <variant>

// The calculator's rules, without a window. The entry is the expression itself:
// every key either edits its text or hands it to the evaluator, and the display
// shows the entry, or a message in its place.
class Keypad
{
public:
    // The display holds this many characters; a longer entry is cut.
    static constexpr qsizetype capacity = 16;
    // An entry of up to this many characters fits the large font.
    static constexpr qsizetype large_font_capacity = 8;

    // How the display shows its text: an entry of up to `large_font_capacity` characters
    // fits the large font, a longer one the medium font; a message has a font of its own.
    enum class Look {
        large_entry,
        medium_entry,
        message,
    };

    // What a screen reader should hear after a press, besides the key's name.
    enum class Announcement {
        // The key's name tells it all: a typed character, or no key at all.
        nothing,
        // What the display now shows: a result or a message, news that nobody typed,
        // or the entry after C, ⌫ or ⁺/₋, whose effect their names do not tell (the
        // display that C empties is heard as blank).
        display,
        // The display was full, and the key changed nothing.
        display_full,
    };

    // What a key does: puts its caption at the end of the entry, edits the entry, or
    // computes a result from it.
    enum class KeyKind {
        typed,
        edit,
        result,
    };

    struct Key
    {
        QString caption;
        KeyKind kind;
        // What presses it from the keyboard, as its tooltip names it: its keys that type
        // no character (Enter, Esc), or else the character that its keyboard key types.
        QStringList keyboard;
    };

    // Every key that the keypad has a rule for, the typed ones first.
    [[nodiscard]] static QList<Key> keys();

    // Where a character comes from: the keyboard, which also presses keys by letters and
    // signs of its own (q for x², @ for ²√x), or a written expression, as pasted.
    enum class Source {
        keyboard,
        written,
    };

    // The presses that a character makes: a key's caption, pressed once, or twice for ^,
    // which writes the power ××.
    struct CharacterPress
    {
        QStringView caption;
        int times;
    };

    // The presses that a character from this source makes, if any key takes it.
    [[nodiscard]] static std::optional<CharacterPress> press_for(QChar character, Source source);

    // The caption of the key that a keyboard key without a character presses, if any.
    [[nodiscard]] static std::optional<QStringView> caption_for_key(Qt::Key key);

    struct Display
    {
        QString text;
        Look look;
        Announcement announcement = Announcement::nothing;
    };

    // Acts on the key with this caption and tells what the display now shows. A
    // caption that is no key's changes nothing.
    [[nodiscard]] Display press(QStringView caption);

    // Why a paste changed nothing, with the character that no key types, for that refusal.
    struct PasteRefused
    {
        Refusal refusal;
        QString character;
    };

    // Types a pasted text as its keys would, after what the entry holds: all of it, or
    // nothing at all when it holds a character that no key types or would not fit
    // the display. A number in the exponent form that the display shows is typed as
    // that number, so what the display's menu copies pastes back as the same display.
    // Screen readers hear the display afterwards, as nobody heard its keys.
    [[nodiscard]] std::variant<Display, PasteRefused> paste(QStringView text);

    // The steps that undo keeps, the latest ones: every key that changed the calculator,
    // and every paste, is one.
    static constexpr std::size_t history_length = 100;

    // Places between the display's characters, 0 before the first: a selection from
    // `anchor` to `caret`, or the caret alone where the two meet.
    struct Selection
    {
        qsizetype anchor;
        qsizetype caret;
    };

    // What an undo or a redo brings back: the display, heard as after C, and where its
    // caret goes, where the step says (on the expression that a result key failed on).
    struct Restored
    {
        Display display;
        std::optional<Selection> selection;
    };

    // Takes the calculator back to where it was before the last step, whole: the entry,
    // the display, a fitted result's whole value. None when there is no step to undo.
    [[nodiscard]] std::optional<Restored> undo();
    // Takes again the step that the last undo took back. A step taken anew after an undo
    // drops what could be redone.
    [[nodiscard]] std::optional<Restored> redo();
    [[nodiscard]] bool can_undo() const { return history_.can_go_back(); }
    [[nodiscard]] bool can_redo() const { return history_.can_go_forward(); }

    // The expression as composed so far, or the last result; empty while a message shows.
    [[nodiscard]] const QString &entry() const { return history_.now().entry; }

    // After a result that the display had to fit (cut, or put in exponent form), and
    // until a key changes the display: the value whole. Keys still work on the entry.
    [[nodiscard]] const std::optional<FullValue> &full_value() const
    {
        return history_.now().full_value;
    }

    // Why a result key showed a message, and where in the entry it failed.
    struct Failure
    {
        FailureReason reason;
        // The characters [at, at + length) of the entry that the key evaluated, as the
        // display showed it; a length of 0 is the place between characters before `at`
        // (the entry's end, where a ")" is missing).
        qsizetype at;
        qsizetype length;
        // What the display showed there, or what the key's formula put there: the part
        // that the note names.
        QString part;

        // The note that tells the reason.
        [[nodiscard]] QString note() const { return text_of(reason, part); }
    };

    // While the message of a failed result key shows, until a key changes the display: why.
    [[nodiscard]] const std::optional<Failure> &failure() const { return history_.now().failure; }

private:
    // All that a step changes and an undo brings back. A fitted result's whole value is
    // shared, never copied: a hundred steps hold one number of a million digits once.
    struct State
    {
        // The calculator as it opens: nothing typed, and 0 shown. A constructor of its own,
        // so that a step's new slot is not cleared before its members set themselves.
        State() { }

        QString entry;
        std::optional<FullValue> full_value;
        QString shown = QStringLiteral("0");
        Look look = Look::large_entry;
        std::optional<Failure> failure;
        // Whether a paste made this state, rather than a key: undone, a paste places no
        // caret, even when it ended in a failure.
        bool pasted = false;
    };

    // The states that a short session passes through are kept inside the keypad: a
    // dozen, as many as a calculation of a few numbers takes.
    static constexpr qsizetype inline_states = 12;

    // Whether a key is a step of its own, or one of a paste's, which is kept as one step.
    enum class Pressed {
        alone,
        in_a_paste,
    };

    // Acts on the key with this caption; a key pressed alone that changes the calculator
    // is a step, which leaves the state before it to go back to.
    void apply(QStringView caption, Pressed pressed);
    static void show_entry(State &state, const QString &entry);
    [[nodiscard]] Display display() const
    {
        const State &now = history_.now();
        return { now.shown, now.look, announcement_ };
    }
    [[nodiscard]] bool is_in(const State &state) const;
    // Keeps the state before a paste as a step back, unless nothing changed.
    void remember(State &&before);

    History<State, history_length, inline_states> history_;
    Announcement announcement_ = Announcement::nothing;
};

#endif
