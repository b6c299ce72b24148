// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MESSAGE_H
#define MESSAGE_H

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstddef>

// Every text that the calculator shows or speaks, written here alone: the keypad and
// the window show them, and the tests read them from here. The form sets the window's
// title too, and its test checks that it is this one.
//
// Each enumeration has a `name_of`, a switch over every value, which the build keeps
// complete (-Werror=switch): a new value stops the build there until it has its name,
// and with its name it is in `values_of`, the list that the tests go through (every
// message and note measured on the display, the words a listener reads back) and that
// tests/keypad/calculator_texts prints for the desktop checks.

// What the display shows in place of a result that has none.
enum class Message {
    division_by_zero,
    error,
};

[[nodiscard]] inline QString text_of(Message message)
{
    switch (message) {
    case Message::division_by_zero:
        return QStringLiteral("Деление на ноль невозможно");
    case Message::error:
        return QStringLiteral("Ошибка");
    }
    Q_UNREACHABLE();
}

// Why a result key showed a message: told in a note on the display while the message
// shows, and to screen readers with the message.
enum class FailureReason {
    nothing_to_compute,
    unclosed_bracket,
    unopened_bracket,
    empty_brackets,
    missing_operand,
    missing_left_operand,
    extra_point,
    lone_point,
    cut_exponent,
    leading_zero,
    missing_operator,
    unknown_character,
    division_by_zero,
    zero_to_negative_power,
    call_of_non_function,
    missing_argument,
    unknown_name,
    not_finite,
    negative_square_root,
    integer_too_large,
    too_large_for_real,
    real_power_too_large,
    power_not_real,
    work_budget_spent,
    out_of_memory,
    // % on an entry with no + or - to split it at.
    percent_without_sign,
    // % on an entry whose piece before or after the sign ends in × or ÷.
    percent_piece_ends_in_operator,
};

// `part` is what the display showed at the place of the failure: an operator, a number, a
// character. A long one is cut with an ellipsis, so that the note fits the display
// however long the entry's piece: the place itself is selected when the failure is undone.
[[nodiscard]] inline QString text_of(FailureReason reason, QStringView whole_part = {})
{
    constexpr qsizetype longest_part = 12;
    const QString part = whole_part.size() <= longest_part
            ? whole_part.toString()
            : whole_part.left(longest_part - 1).toString() + u'…';
    switch (reason) {
    case FailureReason::nothing_to_compute:
        return QStringLiteral("Нет выражения");
    case FailureReason::unclosed_bracket:
        return QStringLiteral("Не хватает закрывающей скобки");
    case FailureReason::unopened_bracket:
        return QStringLiteral("Лишняя закрывающая скобка");
    case FailureReason::empty_brackets:
    case FailureReason::missing_argument:
        return QStringLiteral("Пустые скобки");
    case FailureReason::missing_operand:
    case FailureReason::percent_piece_ends_in_operator:
        return QStringLiteral("После «%1» нет числа").arg(part);
    case FailureReason::missing_left_operand:
        return QStringLiteral("Перед «%1» нет числа").arg(part);
    case FailureReason::extra_point:
        return QStringLiteral("Две точки в одном числе");
    case FailureReason::lone_point:
        return QStringLiteral("Точка без цифр");
    case FailureReason::cut_exponent:
        return QStringLiteral("Порядок числа без цифр");
    case FailureReason::leading_zero:
        return QStringLiteral("Число начинается с нуля");
    case FailureReason::missing_operator:
    case FailureReason::call_of_non_function:
        return QStringLiteral("Перед «%1» нет знака").arg(part);
    case FailureReason::unknown_character:
        return QStringLiteral("Неизвестный символ «%1»").arg(part);
    case FailureReason::division_by_zero:
        return QStringLiteral("Делитель равен нулю");
    case FailureReason::zero_to_negative_power:
        return QStringLiteral("Ноль в отрицательной степени");
    case FailureReason::unknown_name:
        return QStringLiteral("Неизвестное имя «%1»").arg(part);
    case FailureReason::not_finite:
        return QStringLiteral("С «%1» считать нельзя").arg(part);
    case FailureReason::negative_square_root:
        return QStringLiteral("Корень из отрицательного числа");
    case FailureReason::integer_too_large:
        return QStringLiteral("Слишком большое число");
    case FailureReason::too_large_for_real:
        return QStringLiteral("Число слишком велико для дроби");
    case FailureReason::real_power_too_large:
        return QStringLiteral("Степень слишком велика");
    case FailureReason::power_not_real:
        return QStringLiteral("Дробная степень отрицательного числа");
    case FailureReason::work_budget_spent:
        return QStringLiteral("Слишком долгий расчёт");
    case FailureReason::out_of_memory:
        return QStringLiteral("Не хватает памяти");
    case FailureReason::percent_without_sign:
        return QStringLiteral("Для «%» нужен знак «+» или «-»");
    }
    Q_UNREACHABLE();
}

// A message and its reason, said as one: «Ошибка. Не хватает закрывающей скобки.»
[[nodiscard]] inline QString failure_announcement(QStringView message, QStringView reason)
{
    return QStringLiteral("%1. %2.").arg(message, reason);
}

// Why a key or a pasted text changed nothing: shown beside the display for a moment,
// and told to screen readers.
enum class Refusal {
    // The display holds all it can: the key's character would be cut off.
    display_full,
    // The pasted text, typed, would not fit the display.
    paste_too_long,
    // The pasted text holds a character that no key types.
    no_key_for_character,
    // The clipboard's owner gave no text in time: a program that does not answer.
    clipboard_not_answering,
    // A typed character that no key types.
    no_key_for_typed_character,
};

// How a refusal's note can show the character that no key types: as itself, or, for one
// that cannot be seen or that the note's font has no glyph for (a zero-width mark, a
// control character, a full-width digit drawn as «▯»), as itself with its code too.
enum class CharacterSight {
    seen,
    unseen,
};

// The code of a character as Unicode writes it: U+FF11, U+1F600.
[[nodiscard]] inline QString code_of(char32_t character)
{
    return QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
}

// `character` is the one that no key types, for that refusal, whole (an emoji is two
// UTF-16 units).
[[nodiscard]] inline QString text_of(Refusal refusal, QStringView character = {},
                                     CharacterSight sight = CharacterSight::seen)
{
    switch (refusal) {
    case Refusal::display_full:
        return QStringLiteral("Дисплей заполнен");
    case Refusal::paste_too_long:
        return QStringLiteral("Не вставлено: текст не уместится на дисплее");
    case Refusal::no_key_for_character:
        switch (sight) {
        case CharacterSight::seen:
            return QStringLiteral("Не вставлено: нет клавиши для «%1»").arg(character);
        case CharacterSight::unseen:
            return QStringLiteral("Не вставлено: нет клавиши для «%1» (%2)")
                    .arg(character, code_of(character.toUcs4().value(0)));
        }
        Q_UNREACHABLE();
    case Refusal::clipboard_not_answering:
        return QStringLiteral("Буфер обмена не отвечает");
    case Refusal::no_key_for_typed_character:
        switch (sight) {
        case CharacterSight::seen:
            return QStringLiteral("Нет клавиши для «%1»").arg(character);
        case CharacterSight::unseen:
            return QStringLiteral("Нет клавиши для «%1» (%2)")
                    .arg(character, code_of(character.toUcs4().value(0)));
        }
        Q_UNREACHABLE();
    }
    Q_UNREACHABLE();
}

// The window's own words: its title and the display's menu.
enum class Phrase {
    window_title,
    copy,
    copy_whole_value,
    paste,
    undo,
    redo,
};

[[nodiscard]] inline QString text_of(Phrase phrase)
{
    switch (phrase) {
    case Phrase::window_title:
        return QStringLiteral("Калькулятор");
    case Phrase::copy:
        return QStringLiteral("Копировать");
    case Phrase::copy_whole_value:
        return QStringLiteral("Копировать всё число");
    case Phrase::paste:
        return QStringLiteral("Вставить");
    case Phrase::undo:
        return QStringLiteral("Отменить");
    case Phrase::redo:
        return QStringLiteral("Повторить");
    }
    Q_UNREACHABLE();
}

// The keyboard's keys that type no character but press a key, as a key's tooltip names them.
enum class KeyboardKey {
    // The main Enter (Return) and the keypad's.
    enter,
    backspace,
    escape,
    delete_key,
    f9,
};

[[nodiscard]] inline QString text_of(KeyboardKey key)
{
    switch (key) {
    case KeyboardKey::enter:
        return QStringLiteral("Enter");
    case KeyboardKey::backspace:
        return QStringLiteral("Backspace");
    case KeyboardKey::escape:
        return QStringLiteral("Esc");
    case KeyboardKey::delete_key:
        return QStringLiteral("Delete");
    case KeyboardKey::f9:
        return QStringLiteral("F9");
    }
    Q_UNREACHABLE();
}

// A key's tooltip: what it does, by its spoken name, and the keyboard's keys that press it.
[[nodiscard]] inline QString key_tooltip(const QString &name, const QStringList &keyboard)
{
    return QStringLiteral("%1 — %2").arg(name, keyboard.join(QStringLiteral(", ")));
}

// Under the first digits of an integer too long to show whole: how many it has, grouped
// in the Russian way (1 000 000).
[[nodiscard]] inline QString digit_count_text(std::size_t count)
{
    return QStringLiteral("Всего цифр: %1")
            .arg(QLocale(QLocale::Russian, QLocale::Russia).toString(qulonglong(count)));
}

// The words in which a screen reader says what the display shows, where the voice
// would misread the characters or pass over them.
enum class SpokenWord {
    blank,
    plus,
    minus,
    times,
    divided_by,
    // ×× and ÷÷, the power and the floor quotient, each said as one operator.
    to_the_power,
    floor_divided_by,
    opening_bracket,
    closing_bracket,
    // A point with no digits after it.
    point,
    // Between a mantissa and its exponent: 1.5e+16 is 1.5 times ten to the 16th.
    times_ten_to_the_power,
    infinity,
    not_a_number,
};

[[nodiscard]] inline QString text_of(SpokenWord word)
{
    switch (word) {
    case SpokenWord::blank:
        return QStringLiteral("пусто");
    case SpokenWord::plus:
        return QStringLiteral("плюс");
    case SpokenWord::minus:
        return QStringLiteral("минус");
    case SpokenWord::times:
        return QStringLiteral("умножить на");
    case SpokenWord::divided_by:
        return QStringLiteral("разделить на");
    case SpokenWord::to_the_power:
        return QStringLiteral("в степени");
    case SpokenWord::floor_divided_by:
        return QStringLiteral("нацело разделить на");
    case SpokenWord::opening_bracket:
        return QStringLiteral("открыть скобку");
    case SpokenWord::closing_bracket:
        return QStringLiteral("закрыть скобку");
    case SpokenWord::point:
        return QStringLiteral("точка");
    case SpokenWord::times_ten_to_the_power:
        return QStringLiteral("на 10 в степени");
    case SpokenWord::infinity:
        return QStringLiteral("бесконечность");
    case SpokenWord::not_a_number:
        return QStringLiteral("не число");
    }
    Q_UNREACHABLE();
}

// The voice reads up to twelve digits as one number, with the words for its size, and
// a longer run as loose groups; the digits above the twelfth are said in these units.
enum class LargeUnit {
    trillion,
    quadrillion,
};

// The unit's word in the form that a count of it takes in Russian: 1 триллион,
// 2 триллиона, 5 триллионов, 21 триллион.
[[nodiscard]] inline QString text_of(LargeUnit unit, qulonglong count)
{
    const qulonglong last = count % 10;
    const qulonglong last_two = count % 100;
    const bool one = last == 1 && last_two != 11;
    const bool few = last >= 2 && last <= 4 && (last_two < 12 || last_two > 14);
    switch (unit) {
    case LargeUnit::trillion:
        return one    ? QStringLiteral("триллион")
                : few ? QStringLiteral("триллиона")
                      : QStringLiteral("триллионов");
    case LargeUnit::quadrillion:
        return one    ? QStringLiteral("квадриллион")
                : few ? QStringLiteral("квадриллиона")
                      : QStringLiteral("квадриллионов");
    }
    Q_UNREACHABLE();
}

// The name of each value, as the tests and the desktop checks call it.
[[nodiscard]] constexpr const char *name_of(Message message)
{
    switch (message) {
    case Message::division_by_zero:
        return "division_by_zero";
    case Message::error:
        return "error";
    }
    return nullptr; // no value: where `values_of` finds the end of the list
}

[[nodiscard]] constexpr const char *name_of(FailureReason reason)
{
    switch (reason) {
    case FailureReason::nothing_to_compute:
        return "nothing_to_compute";
    case FailureReason::unclosed_bracket:
        return "unclosed_bracket";
    case FailureReason::unopened_bracket:
        return "unopened_bracket";
    case FailureReason::empty_brackets:
        return "empty_brackets";
    case FailureReason::missing_operand:
        return "missing_operand";
    case FailureReason::missing_left_operand:
        return "missing_left_operand";
    case FailureReason::extra_point:
        return "extra_point";
    case FailureReason::lone_point:
        return "lone_point";
    case FailureReason::cut_exponent:
        return "cut_exponent";
    case FailureReason::leading_zero:
        return "leading_zero";
    case FailureReason::missing_operator:
        return "missing_operator";
    case FailureReason::unknown_character:
        return "unknown_character";
    case FailureReason::division_by_zero:
        return "division_by_zero";
    case FailureReason::zero_to_negative_power:
        return "zero_to_negative_power";
    case FailureReason::call_of_non_function:
        return "call_of_non_function";
    case FailureReason::missing_argument:
        return "missing_argument";
    case FailureReason::unknown_name:
        return "unknown_name";
    case FailureReason::not_finite:
        return "not_finite";
    case FailureReason::negative_square_root:
        return "negative_square_root";
    case FailureReason::integer_too_large:
        return "integer_too_large";
    case FailureReason::too_large_for_real:
        return "too_large_for_real";
    case FailureReason::real_power_too_large:
        return "real_power_too_large";
    case FailureReason::power_not_real:
        return "power_not_real";
    case FailureReason::work_budget_spent:
        return "work_budget_spent";
    case FailureReason::out_of_memory:
        return "out_of_memory";
    case FailureReason::percent_without_sign:
        return "percent_without_sign";
    case FailureReason::percent_piece_ends_in_operator:
        return "percent_piece_ends_in_operator";
    }
    return nullptr; // no value: where `values_of` finds the end of the list
}

[[nodiscard]] constexpr const char *name_of(KeyboardKey key)
{
    switch (key) {
    case KeyboardKey::enter:
        return "enter";
    case KeyboardKey::backspace:
        return "backspace";
    case KeyboardKey::escape:
        return "escape";
    case KeyboardKey::delete_key:
        return "delete_key";
    case KeyboardKey::f9:
        return "f9";
    }
    return nullptr; // no value: where `values_of` finds the end of the list
}

[[nodiscard]] constexpr const char *name_of(Refusal refusal)
{
    switch (refusal) {
    case Refusal::display_full:
        return "display_full";
    case Refusal::paste_too_long:
        return "paste_too_long";
    case Refusal::no_key_for_character:
        return "no_key_for_character";
    case Refusal::clipboard_not_answering:
        return "clipboard_not_answering";
    case Refusal::no_key_for_typed_character:
        return "no_key_for_typed_character";
    }
    return nullptr; // no value: where `values_of` finds the end of the list
}

[[nodiscard]] constexpr const char *name_of(Phrase phrase)
{
    switch (phrase) {
    case Phrase::window_title:
        return "window_title";
    case Phrase::copy:
        return "copy";
    case Phrase::copy_whole_value:
        return "copy_whole_value";
    case Phrase::paste:
        return "paste";
    case Phrase::undo:
        return "undo";
    case Phrase::redo:
        return "redo";
    }
    return nullptr; // no value: where `values_of` finds the end of the list
}

[[nodiscard]] constexpr const char *name_of(SpokenWord word)
{
    switch (word) {
    case SpokenWord::blank:
        return "blank";
    case SpokenWord::plus:
        return "plus";
    case SpokenWord::minus:
        return "minus";
    case SpokenWord::times:
        return "times";
    case SpokenWord::divided_by:
        return "divided_by";
    case SpokenWord::to_the_power:
        return "to_the_power";
    case SpokenWord::floor_divided_by:
        return "floor_divided_by";
    case SpokenWord::opening_bracket:
        return "opening_bracket";
    case SpokenWord::closing_bracket:
        return "closing_bracket";
    case SpokenWord::point:
        return "point";
    case SpokenWord::times_ten_to_the_power:
        return "times_ten_to_the_power";
    case SpokenWord::infinity:
        return "infinity";
    case SpokenWord::not_a_number:
        return "not_a_number";
    }
    return nullptr; // no value: where `values_of` finds the end of the list
}

[[nodiscard]] constexpr const char *name_of(LargeUnit unit)
{
    switch (unit) {
    case LargeUnit::trillion:
        return "trillion";
    case LargeUnit::quadrillion:
        return "quadrillion";
    }
    return nullptr; // no value: where `values_of` finds the end of the list
}

// Every value of one of the enumerations above, in the order written. Their values are
// numbered by the compiler from 0, so the list runs up to the first number that
// `name_of` does not name.
template<typename Enum>
[[nodiscard]] constexpr std::size_t count_of_values()
{
    std::size_t count = 0;
    while (name_of(static_cast<Enum>(count)) != nullptr)
        ++count;
    return count;
}

// A value numbered by hand past a gap would be left out of the list.
template<typename Enum>
[[nodiscard]] constexpr bool numbered_from_zero_without_gaps()
{
    constexpr std::size_t count = count_of_values<Enum>();
    for (std::size_t number = count; number < count + 64; ++number) {
        if (name_of(static_cast<Enum>(number)) != nullptr)
            return false;
    }
    return true;
}

template<typename Enum>
[[nodiscard]] constexpr std::array<Enum, count_of_values<Enum>()> values_of()
{
    static_assert(numbered_from_zero_without_gaps<Enum>(),
                  "give the values no numbers of their own, so that the list finds every one");
    std::array<Enum, count_of_values<Enum>()> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<Enum>(i);
    return values;
}

#endif
