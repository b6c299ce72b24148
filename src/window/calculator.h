// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CALCULATOR_H
#define CALCULATOR_H

#include "keypad.h"

#include <QClipboard>
#include <QHash>
#include <QMainWindow>
#include <QString>

#include <memory>
#include <optional>

class ClipboardReader;
class QHelpEvent;
class QKeyEvent;
class QPushButton;
class QTimer;
class Ui_MainWindow;

// The calculator's window: the view of its keypad. Every key hands its caption
// to the keypad, and the display shows what comes back. Typed keys and pasted
// texts take the same way as clicks.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // The expression as composed so far, or the last result; empty while a message shows.
    [[nodiscard]] const QString &entry() const { return keypad_.entry(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void pushed_button();

private:
    void press(const QString &caption);
    void name_keyboard_keys(QPushButton *key, const QStringList &keyboard);
    [[nodiscard]] bool show_tooltip(QObject *watched, const QHelpEvent &rest);
    [[nodiscard]] bool handle_key_press(QObject *watched, const QKeyEvent &key);
    [[nodiscard]] bool type(const QKeyEvent &key);
    [[nodiscard]] bool move_focus_on_the_grid(const QKeyEvent &key);
    void show_pressed(QPushButton *key);
    void paste(QClipboard::Mode mode);
    void undo();
    void redo();
    void show_restored(const std::optional<Keypad::Restored> &restored);
    void copy_display();
    void copy_whole_value();
    void show_on_display(const Keypad::Display &display);

    std::unique_ptr<Ui_MainWindow> ui;
    ClipboardReader *clipboard_reader_;
    Keypad keypad_;
    QHash<QString, QPushButton *> keys_by_caption_;
    // For each key typed so far, the timer that ends its pressed look.
    QHash<QPushButton *, QTimer *> pressed_look_;
    // Each key's tooltip: what it does and its keyboard key.
    QHash<QPushButton *, QString> tooltips_;
    // A character was typed since the keyboard last moved the focus: Space is skipped.
    bool typed_since_focus_moved_ = false;
    // A space was skipped and its release is still to come.
    bool space_skipped_ = false;
};

#endif
