// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef ACCESSIBLE_DISPLAY_H
#define ACCESSIBLE_DISPLAY_H

#include <QAccessibleWidget>
#include <QObject>
#include <QString>

class DisplayLabel;

// The display as screen readers see it: a notification whose name is what it shows,
// as it should be said, and whose text, for braille and review, is what it shows.
// Screen readers pass over a change of a label that does not have the focus, and the
// focus stays on the key that was pressed: what the window has them told is a
// notification shown apart from the display, which screen readers speak each time.
class AccessibleDisplay : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessibleDisplay(DisplayLabel *display);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;

    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    int selectionCount() const override;
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // Every display created afterwards is seen this way. Qt asks for a widget's
    // interface as soon as the widget is given a text, and keeps the first it gets.
    static void install();

    // Has screen readers speak a phrase about the display, and braille displays show
    // `shown` meanwhile.
    static void tell(DisplayLabel *display, const QString &phrase, const QString &shown);

private:
    const DisplayLabel *display() const;
    DisplayLabel *display();

    // The notification that says a phrase when shown, no part of the window's tree:
    // see Notice in the source.
    QAccessibleInterface *notice(const QString &phrase, const QString &shown);
    QObject board_anchor_;
    QObject notice_anchor_;
    QObject words_anchor_;
    QObject line_anchor_;
};

#endif
