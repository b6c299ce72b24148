// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DISPLAY_LABEL_H
#define DISPLAY_LABEL_H

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>

#include <utility>

// The label that the form makes its display. Screen readers are told of it as the
// display by its kind (see AccessibleDisplay), so that no name or place in the form
// has to stay as it is for them to hear the results.
//
// Besides its text it draws two signs of its own, which change neither its text nor
// its style sheet: a frame while it has the focus after keyboard use, and a short note
// along its top edge, telling for a moment why a key or a paste changed nothing, or
// while a message shows, why a result key failed.
//
// A label keeps its caret to itself, where no screen reader can follow it. The display
// keeps the caret and the selection's anchor itself, moves them for the keys and the
// mouse as a text field does, and has the label show them; screen readers are told
// each move, so that they can say the character the caret comes to.
class DisplayLabel : public QLabel
{
    Q_OBJECT

public:
    // How a key moves the caret over the one line of text.
    enum class Motion { previous_character, next_character, previous_word, next_word, start, end };

    explicit DisplayLabel(QWidget *parent = nullptr);

    // Shows a new text, with the caret before its first character, where a label
    // puts it; the same text again leaves the caret and the selection as they are.
    void show_text(const QString &text);

    // Places between characters: 0 before the first, the text's length after the last.
    [[nodiscard]] int caret() const { return anchor_and_caret().second; }
    [[nodiscard]] int anchor() const { return anchor_and_caret().first; }
    // Selects from the anchor to the caret, either way round; where the two meet,
    // nothing is selected. Both are kept within the text.
    void select(int anchor, int caret);
    void place_caret(int caret) { select(caret, caret); }

    // Where a character is drawn, in the display's coordinates: the text stands
    // right-aligned and vertically centred, in one font.
    [[nodiscard]] QRect character_rect(int offset) const;
    // The place between characters nearest to a point.
    [[nodiscard]] int place_nearest(const QPoint &point) const;

    // Shows the note for a moment, or for longer if shown again meanwhile.
    void show_note(const QString &note);
    // Shows the note until it is hidden.
    void show_lasting_note(const QString &note);
    void hide_note();
    // The note shown, or none.
    [[nodiscard]] const QString &note() const { return shown_note_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Where a move takes the caret.
    [[nodiscard]] int place_after(Motion motion) const;
    [[nodiscard]] std::pair<int, int> anchor_and_caret() const;
    [[nodiscard]] QPoint text_origin() const;

    QString shown_note_;
    QTimer note_timer_;
    int caret_at_ = 0;
    int anchor_at_ = 0;
};

#endif
