// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_style.h"

#include <QStyleOptionButton>
#include <QWidget>

namespace {

// More palettes than a key has states means the desktop's palette changed along the
// way: the list starts afresh rather than keep the old ones.
constexpr std::size_t palettes_kept = 16;

} // namespace

KeyStyle::KeyStyle(QObject *owner) : QProxyStyle(QStringLiteral("Fusion"))
{
    setParent(owner);
}

void KeyStyle::dress(QWidget *widget)
{
    // Every colour, not only the caption's: Fusion derives the keys' edges and focus
    // frame from the palette, which a dark desktop would darken.
    widget->setPalette(standardPalette());
    widget->setStyle(this);
}

void KeyStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                           const QWidget *widget) const
{
    if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
        QStyleOptionButton shared = *button;
        shared.palette = first_of_its_colours(button->palette);
        QProxyStyle::drawControl(element, &shared, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QPalette KeyStyle::first_of_its_colours(const QPalette &palette) const
{
    for (const QPalette &known : palettes) {
        if (known == palette)
            return known;
    }
    if (palettes.size() == palettes_kept)
        palettes.clear();
    return palettes.emplace_back(palette);
}
