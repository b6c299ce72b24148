// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef ACCESSIBLE_DISPLAY_H
#define ACCESSIBLE_DISPLAY_H

#include <QAccessibleWidget>

class QLabel;

// The display as screen readers see it: a notification whose name is the text it
// shows. Screen readers speak a notification each time it is shown, whereas they
// pass over a change of a label that does not have the focus; and the focus stays
// on the key that was pressed.
class AccessibleDisplay : public QAccessibleWidget
{
public:
    explicit AccessibleDisplay(QLabel *display);

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;

    // Every display created afterwards is seen this way. Qt asks for a widget's
    // interface as soon as the widget is given a text, and keeps the first it gets.
    static void install();

    // Has screen readers speak what the display shows now.
    static void announce(QLabel *display);

private:
    const QLabel *display() const;
};

#endif
