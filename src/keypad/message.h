// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MESSAGE_H
#define MESSAGE_H

#include <QLocale>
#include <QString>
#include <QStringView>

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

// The display's menu item that types the clipboard's text.
[[nodiscard]] inline QString paste_item_text()
{
    return QStringLiteral("Вставить");
}

// Under the first digits of an integer too long to show whole: how many it has, grouped
// in the Russian way (1 000 000).
[[nodiscard]] inline QString digit_count_text(std::size_t count)
{
    return QStringLiteral("Всего цифр: %1")
            .arg(QLocale(QLocale::Russian, QLocale::Russia).toString(qulonglong(count)));
}

#endif
