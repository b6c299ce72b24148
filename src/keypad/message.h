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

#endif
