// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_label.h"

#include <QColor>
#include <QGuiApplication>
#include <QPainter>

#include <chrono>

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

} // namespace

DisplayLabel::DisplayLabel(QWidget *parent) : QLabel(parent)
{
    note_timer.setSingleShot(true);
    note_timer.setInterval(note_time);
    connect(&note_timer, &QTimer::timeout, this, &DisplayLabel::hide_note);
}

void DisplayLabel::show_note(const QString &note)
{
    shown_note = note;
    note_timer.start();
    update();
}

void DisplayLabel::hide_note()
{
    note_timer.stop();
    if (shown_note.isEmpty())
        return;
    shown_note.clear();
    update();
}

void DisplayLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    const bool framed = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (!framed && shown_note.isEmpty())
        return;

    QPainter painter(this);
    if (framed) {
        painter.setPen(QPen(focus_frame_colour, focus_frame_width));
        painter.setBrush(Qt::NoBrush);
        const int inset = focus_frame_width / 2;
        painter.drawRect(rect().adjusted(inset, inset, -inset, -inset));
    }
    if (!shown_note.isEmpty()) {
        // The application's font, not the display's, which its style sheet makes large.
        painter.setFont(QGuiApplication::font());
        const QFontMetrics metrics = painter.fontMetrics();
        const QRect text(QPoint(), metrics.size(Qt::TextSingleLine, shown_note));
        QRect box = text.adjusted(-note_margin, -note_margin, note_margin, note_margin);
        box.moveTopRight(rect().topRight() + QPoint(-focus_frame_width, focus_frame_width));
        painter.fillRect(box, note_background);
        painter.setPen(note_colour);
        painter.drawText(box, Qt::AlignCenter, shown_note);
    }
}
