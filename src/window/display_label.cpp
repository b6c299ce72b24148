// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_label.h"

#include "accessible_display.h"
#include "message.h"
#include "spoken_form.h"

#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace {

// Long enough to read a short note, short enough not to outlive the next keys.
constexpr std::chrono::milliseconds note_time{ 2000 };

// The focus frame's width. White stands out from the window's green at 3.7 : 1.
constexpr int focus_frame_width = 2;
const QColor focus_frame_colour(Qt::white);

// White on the green darkened: 12.8 : 1, a note apart from the white text it covers.
const QColor note_background(0x23, 0x38, 0x0F);
const QColor note_colour(Qt::white);
constexpr int note_margin = 4;

// The application's font, not the display's, which its style sheet makes large.
QFont note_font()
{
    return QGuiApplication::font();
}

using Motion = DisplayLabel::Motion;

// The keys that move the caret as in a text field, each with its move and whether it
// selects on the way. The text is one line: the keys for lines and pages move nothing.
struct KeyMotion
{
    QKeySequence::StandardKey key;
    std::optional<Motion> motion;
    bool selects;
};
constexpr KeyMotion key_motions[] = {
    { QKeySequence::MoveToPreviousChar, Motion::previous_character, false },
    { QKeySequence::SelectPreviousChar, Motion::previous_character, true },
    { QKeySequence::MoveToNextChar, Motion::next_character, false },
    { QKeySequence::SelectNextChar, Motion::next_character, true },
    { QKeySequence::MoveToPreviousWord, Motion::previous_word, false },
    { QKeySequence::SelectPreviousWord, Motion::previous_word, true },
    { QKeySequence::MoveToNextWord, Motion::next_word, false },
    { QKeySequence::SelectNextWord, Motion::next_word, true },
    { QKeySequence::MoveToStartOfLine, Motion::start, false },
    { QKeySequence::SelectStartOfLine, Motion::start, true },
    { QKeySequence::MoveToStartOfBlock, Motion::start, false },
    { QKeySequence::SelectStartOfBlock, Motion::start, true },
    { QKeySequence::MoveToStartOfDocument, Motion::start, false },
    { QKeySequence::SelectStartOfDocument, Motion::start, true },
    { QKeySequence::MoveToEndOfLine, Motion::end, false },
    { QKeySequence::SelectEndOfLine, Motion::end, true },
    { QKeySequence::MoveToEndOfBlock, Motion::end, false },
    { QKeySequence::SelectEndOfBlock, Motion::end, true },
    { QKeySequence::MoveToEndOfDocument, Motion::end, false },
    { QKeySequence::SelectEndOfDocument, Motion::end, true },
    { QKeySequence::MoveToPreviousLine, std::nullopt, false },
    { QKeySequence::SelectPreviousLine, std::nullopt, true },
    { QKeySequence::MoveToNextLine, std::nullopt, false },
    { QKeySequence::SelectNextLine, std::nullopt, true },
    { QKeySequence::MoveToPreviousPage, std::nullopt, false },
    { QKeySequence::SelectPreviousPage, std::nullopt, true },
    { QKeySequence::MoveToNextPage, std::nullopt, false },
    { QKeySequence::SelectNextPage, std::nullopt, true },
};

// The ends of a selection, the first first.
std::pair<int, int> in_order(int one_end, int other_end)
{
    return std::minmax(one_end, other_end);
}

} // namespace

DisplayLabel::DisplayLabel(QWidget *parent) : QLabel(parent)
{
    note_timer_.setSingleShot(true);
    note_timer_.setInterval(note_time);
    connect(&note_timer_, &QTimer::timeout, this, &DisplayLabel::hide_note);
}

void DisplayLabel::show_text(const QString &shown, std::optional<FullValue> whole_value)
{
    whole_value_ = std::move(whole_value);
    if (shown == text())
        return;
    setText(shown);
    place_caret(0);
    if (note_lasts_ == NoteLasts::until_the_text_changes)
        hide_note();
    // The whole value shown belongs to the text that was.
    if (!whole_value_tip_.isEmpty() && QToolTip::isVisible()
        && QToolTip::text() == whole_value_tip_)
        QToolTip::hideText();
    whole_value_tip_.clear();
}

QString DisplayLabel::spoken_text() const
{
    return spoken_form(text());
}

// A selection set through QLabel::setSelection passes the display by: where the
// label's selection is not the display's, the label's holds, with the caret at its end.
std::pair<int, int> DisplayLabel::anchor_and_caret() const
{
    if (!hasSelectedText())
        return { caret_at_, caret_at_ };
    const int start = selectionStart();
    const int end = start + int(selectedText().size());
    if (in_order(anchor_at_, caret_at_) == std::pair(start, end))
        return { anchor_at_, caret_at_ };
    return { start, end };
}

void DisplayLabel::select(int anchor, int caret)
{
    const int length = int(text().size());
    anchor = std::clamp(anchor, 0, length);
    caret = std::clamp(caret, 0, length);
    const auto [anchor_was, caret_was] = anchor_and_caret();
    const bool selection_changes = in_order(anchor, caret) != in_order(anchor_was, caret_was);
    const bool caret_moves = caret != caret_was;
    anchor_at_ = anchor;
    caret_at_ = caret;
    // Always, for the label may have moved its own caret, as when it takes a new text.
    setSelection(anchor, caret - anchor);
    if (!QAccessible::isActive())
        return;
    if (selection_changes) {
        const auto [start, end] = in_order(anchor, caret);
        QAccessibleTextSelectionEvent selected(this, start, end);
        selected.setCursorPosition(caret);
        QAccessible::updateAccessibility(&selected);
    }
    if (caret_moves) {
        QAccessibleTextCursorEvent moved(this, caret);
        QAccessible::updateAccessibility(&moved);
    }
}

QPoint DisplayLabel::text_origin() const
{
    const QFontMetrics metrics(font());
    const QRect area = contentsRect();
    const int width = metrics.horizontalAdvance(text());
    return { area.right() + 1 - width, area.center().y() - metrics.height() / 2 };
}

QRect DisplayLabel::character_rect(int offset) const
{
    const QString shown = text();
    if (offset < 0 || offset >= shown.size())
        return {};
    const QFontMetrics metrics(font());
    const QPoint origin = text_origin();
    return { origin.x() + metrics.horizontalAdvance(shown.left(offset)), origin.y(),
             metrics.horizontalAdvance(shown.at(offset)), metrics.height() };
}

int DisplayLabel::place_nearest(const QPoint &point) const
{
    const QString shown = text();
    const QFontMetrics metrics(font());
    const int origin = text_origin().x();
    int nearest = 0;
    int nearest_distance = std::abs(point.x() - origin);
    for (int place = 1; place <= shown.size(); ++place) {
        const int distance =
                std::abs(point.x() - origin - metrics.horizontalAdvance(shown.left(place)));
        if (distance < nearest_distance) {
            nearest = place;
            nearest_distance = distance;
        }
    }
    return nearest;
}

int DisplayLabel::place_after(Motion motion) const
{
    const int caret = this->caret();
    // Where characters and words begin, as Qt's text fields find them.
    const QTextLayout places(text(), font());
    switch (motion) {
    case Motion::previous_character:
        return places.previousCursorPosition(caret);
    case Motion::next_character:
        return places.nextCursorPosition(caret);
    case Motion::previous_word:
        return places.previousCursorPosition(caret, QTextLayout::SkipWords);
    case Motion::next_word:
        return places.nextCursorPosition(caret, QTextLayout::SkipWords);
    case Motion::start:
        return 0;
    case Motion::end:
        return int(text().size());
    }
    Q_UNREACHABLE();
}

void DisplayLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Menu
        || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        open_menu_from_the_keyboard();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        select(0, int(text().size()));
        return;
    }
    const auto found =
            std::find_if(std::begin(key_motions), std::end(key_motions),
                         [event](const KeyMotion &entry) { return event->matches(entry.key); });
    if (found == std::end(key_motions)) {
        QLabel::keyPressEvent(event);
        return;
    }
    if (!found->motion)
        return;
    const int place = place_after(*found->motion);
    select(found->selects ? anchor() : place, place);
}

// The label places its caret for the mouse; the display puts it at the place nearest
// to the pointer, and the label's caret with it.
void DisplayLabel::mousePressEvent(QMouseEvent *event)
{
    // As in a text field, the middle button pastes X11's selection.
    if (event->button() == Qt::MiddleButton) {
        emit paste_requested(QClipboard::Selection);
        return;
    }
    const int anchor_was = anchor();
    QLabel::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const int place = place_nearest(event->position().toPoint());
    select(event->modifiers().testFlag(Qt::ShiftModifier) ? anchor_was : place, place);
}

void DisplayLabel::mouseMoveEvent(QMouseEvent *event)
{
    const int anchor_was = anchor();
    QLabel::mouseMoveEvent(event);
    if (event->buttons().testFlag(Qt::LeftButton))
        select(anchor_was, place_nearest(event->position().toPoint()));
}

// What the display shows is one number, which Qt's words would cut at its sign, point
// or exponent: a double click selects it whole. What is selected is what a middle
// click pastes, as after a drag; a blank display leaves the last selection there.
void DisplayLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        select_whole_text();
}

void DisplayLabel::select_whole_text()
{
    const QString shown = text();
    select(0, int(shown.size()));
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && !shown.isEmpty())
        clipboard->setText(shown, QClipboard::Selection);
}

// On X11 the menu key comes as a request for the menu, ahead of the key itself, which
// the open menu then takes.
void DisplayLabel::contextMenuEvent(QContextMenuEvent *event)
{
    switch (event->reason()) {
    case QContextMenuEvent::Keyboard:
        open_menu_from_the_keyboard();
        return;
    case QContextMenuEvent::Mouse:
    case QContextMenuEvent::Other:
        open_menu(event->globalPos());
        return;
    }
    Q_UNREACHABLE();
}

// From the keyboard, the menu opens in the display's middle, on its first item, as a
// screen reader then says at once; the mouse's menu waits for the pointer.
void DisplayLabel::open_menu_from_the_keyboard()
{
    QMenu *menu = open_menu(mapToGlobal(rect().center()));
    menu->setActiveAction(menu->actions().constFirst());
}

// This Qt offers no menu of its own for a label of plain text. The menu copies the text
// selected, or the whole display when nothing is selected; on a blank display there is
// nothing to copy, and copying would only empty the clipboard. A fitted result can be
// copied whole too. The menu also types the clipboard's text, when there is one.
QMenu *DisplayLabel::open_menu(const QPoint &at)
{
    // The window's, not the display's, whose style sheet would paint its text white on white.
    auto *menu = new QMenu(window());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->installEventFilter(this);
    QAction *copy = menu->addAction(text_of(Phrase::copy), this, &DisplayLabel::copy_requested);
    copy->setEnabled(!text().isEmpty());
    if (whole_value_) {
        menu->addAction(text_of(Phrase::copy_whole_value), this,
                        &DisplayLabel::copy_whole_value_requested);
    }
    QAction *paste = menu->addAction(text_of(Phrase::paste), this,
                                     [this] { emit paste_requested(QClipboard::Clipboard); });
    // Asking the clipboard here would wait for its owner: the window answers for it.
    emit paste_offered(paste);
    menu->addSeparator();
    QAction *undo = menu->addAction(text_of(Phrase::undo), this, &DisplayLabel::undo_requested);
    QAction *redo = menu->addAction(text_of(Phrase::redo), this, &DisplayLabel::redo_requested);
    // The window knows its keys and what it can take back or forward.
    emit history_offered(undo, redo);
    menu->popup(at);
    return menu;
}

// A right click soon after the last one is a double click to Qt, which hands the
// second press to the menu that the press has just opened, as a press outside it: the
// menu would close as soon as it shows. Its own items need no double click.
bool DisplayLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<QMenu *>(watched))
        return true;
    return QLabel::eventFilter(watched, event);
}

bool DisplayLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip
        && show_whole_value(static_cast<const QHelpEvent *>(event)->globalPos()))
        return true;
    return QLabel::event(event);
}

// A fitted result shows its whole value, at a glance, in a tooltip written when the
// mouse rests on the display. It is not the display's tool tip, which screen readers
// would read after every result as its description; and it is the window's, since the
// display's style sheet would write it large and white. It goes as the pointer leaves.
bool DisplayLabel::show_whole_value(const QPoint &at)
{
    if (!whole_value_)
        return false;
    QWidget *shown_by = window();
    whole_value_tip_ = whole_value_->glance();
    QToolTip::showText(at, whole_value_tip_, shown_by, QRect(mapTo(shown_by, QPoint()), size()));
    return true;
}

void DisplayLabel::show_note(const QString &note, NoteLasts lasts)
{
    place_note(note, lasts);
    say(note);
}

void DisplayLabel::place_note(const QString &note, NoteLasts lasts)
{
    shown_note_ = note;
    note_lasts_ = lasts;
    switch (lasts) {
    case NoteLasts::a_moment:
        note_timer_.start();
        break;
    case NoteLasts::until_the_text_changes:
        note_timer_.stop();
        break;
    }
    update();
}

CharacterSight DisplayLabel::sight_in_note(QStringView character)
{
    const char32_t code = character.toUcs4().value(0);
    // Controls, format marks, unassigned and private codes, and marks that combine with
    // the character before them show nothing of their own, whatever the font.
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return CharacterSight::unseen;
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        break;
    }
    return QFontMetrics(note_font()).inFontUcs4(code) ? CharacterSight::seen
                                                      : CharacterSight::unseen;
}

void DisplayLabel::show_reason(const QString &reason)
{
    place_note(reason, NoteLasts::until_the_text_changes);
    if (QAccessible::isActive())
        AccessibleDisplay::tell(this, failure_announcement(spoken_text(), reason),
                                failure_announcement(text(), reason));
}

void DisplayLabel::hide_note()
{
    note_timer_.stop();
    note_lasts_ = NoteLasts::a_moment;
    if (shown_note_.isEmpty())
        return;
    shown_note_.clear();
    update();
}

void DisplayLabel::say(const QString &phrase)
{
    AccessibleDisplay::tell(this, phrase, phrase);
}

// A braille display shows the display's characters as the words are said; a blank
// display, the word for it.
void DisplayLabel::say_text()
{
    // Without a screen reader, there is nobody to tell, and no words to find.
    if (!QAccessible::isActive())
        return;
    const QString spoken = spoken_text();
    AccessibleDisplay::tell(this, spoken, text().isEmpty() ? spoken : text());
}

void DisplayLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    const bool framed = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (!framed && shown_note_.isEmpty())
        return;

    QPainter painter(this);
    if (framed) {
        painter.setPen(QPen(focus_frame_colour, focus_frame_width));
        painter.setBrush(Qt::NoBrush);
        const int inset = focus_frame_width / 2;
        painter.drawRect(rect().adjusted(inset, inset, -inset, -inset));
    }
    if (!shown_note_.isEmpty()) {
        painter.setFont(note_font());
        const QFontMetrics metrics = painter.fontMetrics();
        const QRect text(QPoint(), metrics.size(Qt::TextSingleLine, shown_note_));
        QRect box = text.adjusted(-note_margin, -note_margin, note_margin, note_margin);
        box.moveTopRight(rect().topRight() + QPoint(-focus_frame_width, focus_frame_width));
        painter.fillRect(box, note_background);
        painter.setPen(note_colour);
        painter.drawText(box, Qt::AlignCenter, shown_note_);
    }
}
