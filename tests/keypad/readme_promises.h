// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef README_PROMISES_H
#define README_PROMISES_H

#include "message.h"

#include <QColor>
#include <QLabel>
#include <QString>

// What the README promises of the display, for the tests that press keys on a window.
namespace readme {

inline const QString division_by_zero = text_of(Message::division_by_zero);
inline const QString error = text_of(Message::error);

inline bool is_message(const QString &display)
{
    return display == division_by_zero || display == error;
}

// An entry of up to 8 characters shows at 60 pt, up to 16 at 30 pt; a message at 15 pt.
inline int points_for(const QString &display)
{
    if (is_message(display))
        return 15;
    return display.size() <= 8 ? 60 : 30;
}

// The display's point size and colour as drawn, whatever set them.
inline int points_of(const QLabel &display)
{
    return display.font().pointSize();
}

inline bool written_in_white(const QLabel &display)
{
    return display.palette().color(display.foregroundRole()) == QColor(Qt::white);
}

} // namespace readme

#endif
