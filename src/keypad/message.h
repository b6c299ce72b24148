// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MESSAGE_H
#define MESSAGE_H

#include <QLocale>
#include <QString>

#include <cstddef>

// What the display shows in place of a result that has none, and the words of the
// tooltip of a result too long to show whole. The texts are written here alone: the
// keypad shows them, and the tests read them from here.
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

// Under the first digits of an integer too long to show whole: how many it has, grouped
// in the Russian way (1 000 000).
[[nodiscard]] inline QString digit_count_text(std::size_t count)
{
    return QStringLiteral("Всего цифр: %1")
            .arg(QLocale(QLocale::Russian, QLocale::Russia).toString(qulonglong(count)));
}

#endif
