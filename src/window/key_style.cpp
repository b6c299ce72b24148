// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_style.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QWidget>

namespace {

// More palettes than a key has states means the desktop's palette changed along the
// way: the list starts afresh rather than keep the old ones.
constexpr std::size_t palettes_kept = 16;

// The focus frame after keyboard use, over the key's edge: black stands out from the
// white face (21 : 1), the hovered key's orange (9.6 : 1) and the window's green
// around the key (5.7 : 1), where Fusion's own line of one pixel, in a blue near the
// green's lightness, barely shows.
constexpr int focus_frame_width = 3;
const QColor focus_frame_colour(Qt::black);

void draw_focus_frame(QPainter *painter, const QRect &key)
{
    const int width = focus_frame_width;
    painter->fillRect(QRect(key.left(), key.top(), key.width(), width), focus_frame_colour);
    painter->fillRect(QRect(key.left(), key.bottom() + 1 - width, key.width(), width),
                      focus_frame_colour);
    painter->fillRect(QRect(key.left(), key.top(), width, key.height()), focus_frame_colour);
    painter->fillRect(QRect(key.right() + 1 - width, key.top(), width, key.height()),
                      focus_frame_colour);
}

} // namespace

KeyStyle::KeyStyle(QObject *owner)
    : QProxyStyle(QStringLiteral("Fusion")), fusion_palette_(standardPalette())
{
    setParent(owner);
}

void KeyStyle::dress(QWidget *widget)
{
    // Every colour, not only the caption's: Fusion derives the keys' edges and focus
    // frame from the palette, which a dark desktop would darken. Where the desktop's
    // colours are Fusion's already, setting them again would cost more than the rest
    // of the dressing; the window's style sheet, in polishing the widget, then makes
    // its palette the widget's own, which the desktop's later changes do not reach.
    if (widget->palette() != fusion_palette_)
        widget->setPalette(fusion_palette_);
    widget->setStyle(this);
}

void KeyStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                           const QWidget *widget) const
{
    if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
        QStyleOptionButton shared = *button;
        shared.palette = first_of_its_colours(button->palette);
        QProxyStyle::drawControl(element, &shared, painter, widget);
        // The face is drawn before the caption, which the frame must not cover.
        const State focused_from_keyboard = State_HasFocus | State_KeyboardFocusChange;
        if (element == CE_PushButtonBevel
            && (button->state & focused_from_keyboard) == focused_from_keyboard)
            draw_focus_frame(painter, button->rect);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QPalette KeyStyle::first_of_its_colours(const QPalette &palette) const
{
    for (const QPalette &known : palettes_) {
        if (known == palette)
            return known;
    }
    if (palettes_.size() == palettes_kept)
        palettes_.clear();
    return palettes_.emplace_back(palette);
}
