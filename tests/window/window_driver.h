// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef WINDOW_DRIVER_H
#define WINDOW_DRIVER_H

#include "display_label.h"

#include <QHash>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

// How the tests find what a user sees on the window: the keys by their captions, as a
// user reads them, and the display by its kind, as a screen reader finds it; never by
// an object name or a place in the form.
namespace window_driver {

[[nodiscard]] inline QList<QPushButton *> keys(const QWidget &window)
{
    return window.findChildren<QPushButton *>();
}

// Every key of the window under its caption.
[[nodiscard]] inline QHash<QString, QPushButton *> keys_by_caption(const QWidget &window)
{
    QHash<QString, QPushButton *> by_caption;
    for (QPushButton *key : keys(window))
        by_caption.insert(key->text(), key);
    return by_caption;
}

// The key with this caption, or none.
[[nodiscard]] inline QPushButton *key(const QWidget &window, const QString &caption)
{
    for (QPushButton *key : keys(window)) {
        if (key->text() == caption)
            return key;
    }
    return nullptr;
}

[[nodiscard]] inline DisplayLabel *display(const QWidget &window)
{
    return window.findChild<DisplayLabel *>();
}

} // namespace window_driver

#endif
