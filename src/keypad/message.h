// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MESSAGE_H
#define MESSAGE_H

#include <QLocale>
#include <QString>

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

// The window's own words: its title, the display's menu, and what a screen reader says
// of a key that the full display has no room for.
enum class Phrase {
    window_title,
    copy,
    copy_whole_value,
    display_full,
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
    case Phrase::display_full:
        return QStringLiteral("Дисплей заполнен");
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
