// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_style.h"

#include <QApplication>
#include <QPushButton>
#include <QStyleOptionButton>

namespace {

// More palettes than a key has states means the desktop's palette changed along the
// way: the list starts afresh rather than keep the old ones.
constexpr std::size_t palettes_kept = 16;

} // namespace

KeyStyle::KeyStyle(QObject *owner) : QProxyStyle(QApplication::style()->name())
{
    setParent(owner);
}

void KeyStyle::dress(QPushButton *key)
{
    // Only the caption colour is the key's own; the others still follow the desktop.
    QPalette captions;
    captions.setColor(QPalette::ButtonText, Qt::black);
    key->setPalette(captions);
    key->setStyle(this);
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
