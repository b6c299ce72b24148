// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MESSAGE_H
#define MESSAGE_H

#include <QString>

// What the display shows in place of a result that has none. The texts are written
// here alone: the keypad shows them, and the tests read them from here.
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

#endif
