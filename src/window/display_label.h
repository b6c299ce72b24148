// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DISPLAY_LABEL_H
#define DISPLAY_LABEL_H

#include "full_value.h"
#include "message.h"

#include <QClipboard>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringView>
#include <QTimer>

#include <optional>
#include <utility>

class QAction;
class QMenu;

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
//
// It answers the mouse and the keyboard as a read-only text field does: a double click
// selects it whole, a middle click pastes X11's selection, the menu key and Shift+F10
// open its menu as a right click does; and it shows a fitted result's whole value in a
// tooltip. What reaches beyond the display, the clipboard and the entry, it asks the
// window for by its signals.
class DisplayLabel : public QLabel
{
    Q_OBJECT

public:
    // How a key moves the caret over the one line of text.
    enum class Motion { previous_character, next_character, previous_word, next_word, start, end };

    // How long a note stays: a moment, or until the display shows another text.
    enum class NoteLasts { a_moment, until_the_text_changes };

    explicit DisplayLabel(QWidget *parent = nullptr);

    // Shows a new text, with the caret before its first character, where a label
    // puts it; the same text again leaves the caret and the selection as they are.
    // After a result that the display had to fit, `whole_value` is its value whole,
    // which the tooltip shows and the menu offers to copy.
    void show_text(const QString &text, std::optional<FullValue> whole_value = std::nullopt);

    // What a screen reader should say for the text shown.
    [[nodiscard]] QString spoken_text() const;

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

    // Shows the note, and has screen readers say it: for a moment (longer if shown
    // again meanwhile), or until the display shows another text.
    void show_note(const QString &note, NoteLasts lasts = NoteLasts::a_moment);
    // Shows a failed result key's reason until the display shows another text, and has
    // screen readers say the display and the reason as one.
    void show_reason(const QString &reason);
    void hide_note();
    // Whether the note can show this character (one code point) so that it is seen:
    // one that shows nothing of its own, or that the note's font has no glyph for, is
    // named by its code too.
    [[nodiscard]] static CharacterSight sight_in_note(QStringView character);
    // The note shown, or none.
    [[nodiscard]] const QString &note() const { return shown_note_; }

    // Has screen readers say a phrase about the display, which shows no note of it.
    void say(const QString &phrase);
    // Has screen readers say what the display shows.
    void say_text();

signals:
    // The menu's «Копировать», and Ctrl+C: the selection, or the whole text.
    void copy_requested();
    // The menu's item that copies a fitted result's whole value.
    void copy_whole_value_requested();
    // The menu's «Вставить» (the clipboard) and the middle click (X11's selection).
    void paste_requested(QClipboard::Mode mode);
    // The menu's «Вставить» as the menu opens, for the window to disable when the
    // clipboard holds no text.
    void paste_offered(QAction *paste_item);
    // The menu's «Отменить» and «Повторить».
    void undo_requested();
    void redo_requested();
    // Both as the menu opens, for the window to give their keys and enable them.
    void history_offered(QAction *undo_item, QAction *redo_item);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void place_note(const QString &note, NoteLasts lasts);
    // Where a move takes the caret.
    [[nodiscard]] int place_after(Motion motion) const;
    [[nodiscard]] std::pair<int, int> anchor_and_caret() const;
    [[nodiscard]] QPoint text_origin() const;
    void select_whole_text();
    QMenu *open_menu(const QPoint &at);
    void open_menu_from_the_keyboard();
    [[nodiscard]] bool show_whole_value(const QPoint &at);

    QString shown_note_;
    NoteLasts note_lasts_ = NoteLasts::a_moment;
    QTimer note_timer_;
    std::optional<FullValue> whole_value_;
    // The tooltip's text, while it may be showing.
    QString whole_value_tip_;
    int caret_at_ = 0;
    int anchor_at_ = 0;
};

#endif
