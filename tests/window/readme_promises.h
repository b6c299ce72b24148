// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef README_PROMISES_H
#define README_PROMISES_H

#include "display_style.h"
#include "keypad.h"
#include "message.h"

#include <QColor>
#include <QLabel>
#include <QString>

#include <algorithm>

// What the README promises of the display, for the tests that press keys on a window.
namespace readme {

inline const QString division_by_zero = text_of(Message::division_by_zero);
inline const QString error = text_of(Message::error);

[[nodiscard]] inline bool is_message(const QString &display)
{
    const auto messages = values_of<Message>();
    return std::any_of(messages.begin(), messages.end(),
                       [&display](Message message) { return display == text_of(message); });
}

// A short entry shows in the large font, a longer one in the medium font, a message in
// its own.
[[nodiscard]] inline int points_for(const QString &display)
{
    if (is_message(display))
        return font_of(Keypad::Look::message).points;
    return font_of(display.size() <= Keypad::large_font_capacity ? Keypad::Look::large_entry
                                                                 : Keypad::Look::medium_entry)
            .points;
}

// The display's point size and colour as drawn, whatever set them.
[[nodiscard]] inline int points_of(const QLabel &display)
{
    return display.font().pointSize();
}

[[nodiscard]] inline bool written_in_white(const QLabel &display)
{
    return display.palette().color(display.foregroundRole()) == QColor(Qt::white);
}

} // namespace readme

#endif
