// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MESSAGE_H
#define MESSAGE_H

#include <QLocale>
#include <QString>
#include <QStringView>

#include <cstddef>

// Every text that the calculator shows or speaks, written here alone: the keypad and
// the window show them, and the tests read them from here. The form sets the window's
// title too, and its test checks that it is this one.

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

#endif
