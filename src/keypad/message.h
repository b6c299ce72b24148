// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MESSAGE_H
#define MESSAGE_H

#include <QLocale>
#include <QString>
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

// Why a key or a pasted text changed nothing: shown beside the display for a moment,
// and told to screen readers.
enum class Refusal {
    // The display holds all it can: the key's character would be cut off.
    display_full,
    // The pasted text, typed, would not fit the display.
    paste_too_long,
    // The pasted text holds a character that no key types.
    no_key_for_character,
};

// `character` is the one that no key types, for that refusal.
[[nodiscard]] inline QString text_of(Refusal refusal, QStringView character = {})
{
    switch (refusal) {
    case Refusal::display_full:
        return QStringLiteral("Дисплей заполнен");
    case Refusal::paste_too_long:
        return QStringLiteral("Не вставлено: текст не уместится на дисплее");
    case Refusal::no_key_for_character:
        return QStringLiteral("Не вставлено: нет клавиши для «%1»").arg(character);
    }
    Q_UNREACHABLE();
}

// The window's own words: its title and the display's menu.
enum class Phrase {
    window_title,
    copy,
    copy_whole_value,
    paste,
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
    }
    Q_UNREACHABLE();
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

[[nodiscard]] constexpr const char *name_of(Refusal refusal)
{
    switch (refusal) {
    case Refusal::display_full:
        return "display_full";
    case Refusal::paste_too_long:
        return "paste_too_long";
    case Refusal::no_key_for_character:
        return "no_key_for_character";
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
