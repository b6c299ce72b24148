// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_display.h"

#include "display_label.h"

#include <QAccessibleObject>

#include <QList>
#include <QPair>

#include <algorithm>
#include <initializer_list>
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

    void hang(QAccessibleInterface *notice) { notice_ = notice; }

    QAccessibleInterface *parent() const override { return display_; }
    QAccessibleInterface *child(int index) const override { return index == 0 ? notice_ : nullptr; }
    int childCount() const override { return notice_ == nullptr ? 0 : 1; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child != nullptr && child == notice_ ? 0 : -1;
    }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override { return {}; }

private:
    QAccessibleInterface *display_;
    QAccessibleInterface *notice_ = nullptr;
};

// A part of a notice, a label that screen readers read no further.
class NoticePart : public QAccessibleObject
{
public:
    NoticePart(QObject *anchor, QAccessibleInterface *notice)
        : QAccessibleObject(anchor), notice_(notice)
    {
    }

    QAccessibleInterface *parent() const override { return notice_; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

protected:
    QAccessibleInterface *notice() const { return notice_; }

private:
    QAccessibleInterface *notice_;
};

// What a notice says: the label that names it. Orca speaks a notification by its label,
// and shows none of it on a braille display.
class NoticeWords : public NoticePart
{
public:
    using NoticePart::NoticePart;

    void set_words(QString said) { words_ = std::move(said); }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? words_ : QString();
    }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        if (!match.testFlag(QAccessible::Labelled))
            return {};
        return { { notice(), QAccessible::Labelled } };
    }

private:
    QString words_;
};

// What a braille display shows of a notice: a label with no name, whose text Orca
// shows as the notice's, and does not speak.
class NoticeLine : public NoticePart, public QAccessibleTextInterface
{
public:
    using NoticePart::NoticePart;

    void set_line(QString shown) { line_ = std::move(shown); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return NoticePart::interface_cast(type);
    }
    QString text(QAccessible::Text) const override { return {}; }

    QString text(int startOffset, int endOffset) const override
    {
        return line_.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(line_.size()); }
    // Nowhere on screen, nothing selected, the caret at the start.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    int selectionCount() const override { return 0; }
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QString line_;
};

// A phrase that screen readers speak when it is shown, about the display, with a line
// for braille displays. The display does not count it among its children: it has no
// place on screen, where a review of the window would come upon it.
//
// Orca shows on a braille display the text of a notification's labels that name
// nothing, and passes over one whose text is in the notification's name, as "8" is
// in «8»: the notice has no name of its own, and is named by a label, which Orca
// speaks and does not show.
class Notice : public QAccessibleObject
{
public:
    Notice(QObject *anchor, QAccessibleInterface *on) : QAccessibleObject(anchor), board_(on) { }

    void set_parts(NoticeWords *words, NoticeLine *line)
    {
        words_ = words;
        line_ = line;
    }
    void set_phrase(QString said, QString shown)
    {
        words_->set_words(std::move(said));
        line_->set_line(std::move(shown));
    }

    QAccessibleInterface *parent() const override { return board_; }
    QAccessibleInterface *child(int index) const override
    {
        switch (index) {
        case 0:
            return line_;
        case 1:
            return words_;
        default:
            return nullptr;
        }
    }
    int childCount() const override { return 2; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child == nullptr)
            return -1;
        if (child == line_)
            return 0;
        if (child == words_)
            return 1;
        return -1;
    }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        if (!match.testFlag(QAccessible::Label))
            return {};
        return { { words_, QAccessible::Label } };
    }

private:
    QAccessibleInterface *board_;
    NoticeWords *words_ = nullptr;
    NoticeLine *line_ = nullptr;
};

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

void AccessibleDisplay::tell(DisplayLabel *display, const QString &phrase, const QString &shown)
{
    // Without a screen reader, there is nobody to tell.
    if (!QAccessible::isActive())
        return;
    auto *accessible =
            dynamic_cast<AccessibleDisplay *>(QAccessible::queryAccessibleInterface(display));
    if (accessible == nullptr)
        return;
    QAccessibleEvent notice_shown(accessible->notice(phrase, shown), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&notice_shown);
}

QAccessibleInterface *AccessibleDisplay::notice(const QString &phrase, const QString &shown)
{
    auto *notice = static_cast<Notice *>(QAccessible::queryAccessibleInterface(&notice_anchor_));
    if (notice == nullptr) {
        auto *board = new NoticeBoard(&board_anchor_, this);
        notice = new Notice(&notice_anchor_, board);
        auto *words = new NoticeWords(&words_anchor_, notice);
        auto *line = new NoticeLine(&line_anchor_, notice);
        board->hang(notice);
        notice->set_parts(words, line);
        // Qt keeps them, and lets each go with its anchor.
        for (QAccessibleInterface *made :
             std::initializer_list<QAccessibleInterface *>{ board, notice, words, line })
            QAccessible::registerAccessibleInterface(made);
    }
    notice->set_phrase(phrase, shown);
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
