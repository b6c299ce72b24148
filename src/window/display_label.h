// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DISPLAY_LABEL_H
#define DISPLAY_LABEL_H

#include <QLabel>
#include <QString>
#include <QTimer>

// The label that the form makes its display. Screen readers are told of it as the
// display by its kind (see AccessibleDisplay), so that no name or place in the form
// has to stay as it is for them to hear the results.
//
// Besides its text it draws two signs of its own, which change neither its text nor
// its style sheet: a frame while it has the focus after keyboard use, and for a
// moment a short note along its top edge, telling why a key or a paste changed nothing.
class DisplayLabel : public QLabel
{
    Q_OBJECT

public:
    explicit DisplayLabel(QWidget *parent = nullptr);

    // Shows the note for a moment, or for longer if shown again meanwhile.
    void show_note(const QString &note);
    void hide_note();
    // The note shown, or none.
    [[nodiscard]] const QString &note() const { return shown_note; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString shown_note;
    QTimer note_timer;
};

#endif
