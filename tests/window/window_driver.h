// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef WINDOW_DRIVER_H
#define WINDOW_DRIVER_H

#include "calculator.h"
#include "display_label.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHash>
#include <QHelpEvent>
#include <QList>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QToolTip>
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

// Clicks the keys whose captions are given, separated by spaces, with the mouse; a
// caption that no key has fails the test.
inline void press(const QWidget &window, const QString &captions)
{
    for (const QString &caption : captions.split(u' ', Qt::SkipEmptyParts)) {
        QPushButton *pressed = key(window, caption);
        QVERIFY2(pressed, qPrintable("no key " + caption));
        QTest::mouseClick(pressed, Qt::LeftButton);
    }
}

// The display's menu as a right click in its middle opens it, or none.
[[nodiscard]] inline QMenu *right_click(QWidget *display)
{
    const QPoint centre = display->rect().center();
    QContextMenuEvent right_click(QContextMenuEvent::Mouse, centre, display->mapToGlobal(centre));
    QApplication::sendEvent(display, &right_click);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

} // namespace window_driver

// A fresh calculator on screen, driven by mouse clicks on its keys.
class Calculator
{
public:
    Calculator()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    [[nodiscard]] QPushButton *key(const QString &caption) const
    {
        return window_driver::key(window, caption);
    }

    // Clicks the keys whose captions are given, separated by spaces.
    void press(const QString &captions) { window_driver::press(window, captions); }

    // What the display shows, and the display itself.
    [[nodiscard]] QString display() const { return label()->text(); }
    [[nodiscard]] DisplayLabel *label() const { return window_driver::display(window); }

    // The display's text as screen readers and braille displays read it, or none.
    [[nodiscard]] QAccessibleTextInterface *accessible_text() const
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label());
        return accessible == nullptr ? nullptr : accessible->textInterface();
    }

    [[nodiscard]] QMenu *right_click_display() const { return window_driver::right_click(label()); }

    // What the mouse, resting on the display, brings up: a fitted result's whole value.
    [[nodiscard]] QString tooltip() const
    {
        // A tooltip fades out: gone, it shows nothing that a new one did not bring.
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("a tooltip that stays");
        const QPoint centre = label()->rect().center();
        QHelpEvent rest(QEvent::ToolTip, centre, label()->mapToGlobal(centre));
        QApplication::sendEvent(label(), &rest);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    MainWindow window;
};

#endif
