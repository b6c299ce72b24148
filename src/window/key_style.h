// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KEY_STYLE_H
#define KEY_STYLE_H

#include <QPalette>
#include <QProxyStyle>

#include <vector>

class QWidget;

// The keys' look on every desktop, as the window's style sheet draws it with Fusion
// on a light one, in memory that stays flat.
//
// The sheet gives the keys white faces and turns the caption white on the hovered
// key only; it leaves the rest to the style and its palette. Desktop styles take
// liberties there: adwaita-qt draws faces of its own grey whatever colour the sheet
// asks for (dark grey under black captions in its dark variant), it and the windows
// style draw no focus frame after Tab, and their keys ask for more height than the
// window has, so that the display's font moved the rows. A dressed key is drawn by
// Fusion in Fusion's own colours, whose captions are black where the sheet says
// nothing, and whose keys fit. The display is dressed too, so that its selection
// has Fusion's blue rather than the desktop's; the desktop's menus keep its style
// and colours. After keyboard use, the focused key has a black frame of 3 pixels
// over its edge, which the sheet leaves no outline for.
//
// For a hovered key the sheet hands the style a palette modified afresh for each
// repaint. The style files its drawing of the key's face in the pixmap cache under a
// name that holds the palette's cache key, so every repaint would file a new name.
// Qt 6.4's cache drops the drawings beyond its limit but keeps their names for good
// (neither its idle flush nor its clear() forgets them): memory would grow with every
// hover and click. This style hands on the first palette of the same colours
// instead, so the names repeat.
class KeyStyle : public QProxyStyle
{
public:
    // Draws like Fusion. Deleted with `owner`, the window whose widgets it dresses: a
    // window deletes its children in the order they were made, its widgets before
    // this style.
    explicit KeyStyle(QObject *owner);

    // Gives a key, or the display, Fusion's colours and this style.
    void dress(QWidget *widget);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;

private:
    // The first palette kept of the colours of `palette`: a copy, since the next call may
    // start the list afresh.
    [[nodiscard]] QPalette first_of_its_colours(const QPalette &palette) const;

    // Fusion's own colours, which every dressed widget takes: made once.
    QPalette fusion_palette_;
    // The palettes of the states a key has been drawn in: a handful.
    mutable std::vector<QPalette> palettes_;
};

#endif
