// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_display.h"

#include "display_label.h"

#include <QAccessibleObject>

#include <algorithm>
#include <utility>

namespace {

QAccessibleInterface *interface_for(const QString &, QObject *object)
{
    auto *display = qobject_cast<DisplayLabel *>(object);
    if (display == nullptr)
        return nullptr;
    return new AccessibleDisplay(display);
}

// Where the display's notices hang: a status bar of the display's own, no part of the
// window's tree. Orca speaks a notification inside a status bar without its role's
// word («уведомление»), which would take longer to say than most results.
class NoticeBoard : public QAccessibleObject
{
public:
    NoticeBoard(QObject *anchor, QAccessibleInterface *about)
        : QAccessibleObject(anchor), display_(about)
    {
    }

    QAccessibleInterface *parent() const override { return display_; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override { return {}; }

private:
    QAccessibleInterface *display_;
};

// A phrase that screen readers speak when it is shown, about the display. The display
// does not count it among its children: it has no place on screen, where a review of
// the window would come upon it.
class Notice : public QAccessibleObject
{
public:
    Notice(QObject *anchor, QAccessibleInterface *on) : QAccessibleObject(anchor), board_(on) { }

    void set_phrase(QString said) { phrase_ = std::move(said); }

    QAccessibleInterface *parent() const override { return board_; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? phrase_ : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

private:
    QAccessibleInterface *board_;
    QString phrase_;
};

// The interface that Qt keeps for the anchor, made the first time it is asked for.
template<typename Made>
QAccessibleInterface *kept_for(QObject *anchor, Made make)
{
    if (QAccessibleInterface *kept = QAccessible::queryAccessibleInterface(anchor))
        return kept;
    QAccessibleInterface *made = make();
    // Qt keeps it, and lets it go with its anchor.
    QAccessible::registerAccessibleInterface(made);
    return made;
}

} // namespace

AccessibleDisplay::AccessibleDisplay(DisplayLabel *display)
    : QAccessibleWidget(display, QAccessible::Notification)
{
}

void *AccessibleDisplay::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleDisplay::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Name && display()->accessibleName().isEmpty())
        return display()->spoken_text();
    return QAccessibleWidget::text(kind);
}

QAccessible::State AccessibleDisplay::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.selectableText = true;
    return state;
}

QString AccessibleDisplay::text(int startOffset, int endOffset) const
{
    return display()->text().mid(startOffset, endOffset - startOffset);
}

int AccessibleDisplay::characterCount() const
{
    return int(display()->text().size());
}

QRect AccessibleDisplay::characterRect(int offset) const
{
    const QRect local = display()->character_rect(offset);
    if (local.isNull())
        return {};
    return { display()->mapToGlobal(local.topLeft()), local.size() };
}

int AccessibleDisplay::offsetAtPoint(const QPoint &point) const
{
    for (int offset = 0; offset < characterCount(); ++offset) {
        if (characterRect(offset).contains(point))
            return offset;
    }
    return -1;
}

int AccessibleDisplay::selectionCount() const
{
    return display()->anchor() != display()->caret() ? 1 : 0;
}

void AccessibleDisplay::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    const int anchor = display()->anchor();
    const int caret = display()->caret();
    *startOffset = std::min(anchor, caret);
    *endOffset = std::max(anchor, caret);
}

void AccessibleDisplay::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void AccessibleDisplay::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        setCursorPosition(cursorPosition());
}

void AccessibleDisplay::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        display()->select(startOffset, endOffset);
}

int AccessibleDisplay::cursorPosition() const
{
    return display()->caret();
}

void AccessibleDisplay::setCursorPosition(int position)
{
    display()->place_caret(position);
}

// The display shows all its text at once.
void AccessibleDisplay::scrollToSubstring(int, int) { }

QString AccessibleDisplay::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void AccessibleDisplay::install()
{
    QAccessible::installFactory(interface_for);
}

void AccessibleDisplay::tell(DisplayLabel *display, const QString &phrase)
{
    // Without a screen reader, there is nobody to tell.
    if (!QAccessible::isActive())
        return;
    auto *accessible =
            dynamic_cast<AccessibleDisplay *>(QAccessible::queryAccessibleInterface(display));
    if (accessible == nullptr)
        return;
    QAccessibleEvent shown(accessible->notice(phrase), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QAccessibleInterface *AccessibleDisplay::notice(const QString &phrase)
{
    QAccessibleInterface *board =
            kept_for(&board_anchor_, [this] { return new NoticeBoard(&board_anchor_, this); });
    auto *notice = static_cast<Notice *>(
            kept_for(&notice_anchor_, [&] { return new Notice(&notice_anchor_, board); }));
    notice->set_phrase(phrase);
    return notice;
}

const DisplayLabel *AccessibleDisplay::display() const
{
    return static_cast<const DisplayLabel *>(widget());
}

DisplayLabel *AccessibleDisplay::display()
{
    return static_cast<DisplayLabel *>(widget());
}
