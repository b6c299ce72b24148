// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CALCULATOR_H
#define CALCULATOR_H

#include "keypad.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class QHelpEvent;
class QKeyEvent;
class Ui_MainWindow;

// The calculator's window: the view of its keypad. Every key hands its caption
// to the keypad, and the display shows what comes back.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // The expression as composed so far, or the last result; empty while a message shows.
    [[nodiscard]] const QString &entry() const { return keypad.entry(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void pushed_button();

private:
    void offer_copy();
    void copy_display();
    // What the display's events do; each tells whether it took the event.
    [[nodiscard]] bool display_key_pressed(const QKeyEvent &key);
    void select_whole_display();
    [[nodiscard]] bool show_whole_value(const QHelpEvent &rest);
    void show_on_display(const Keypad::Display &display);

    std::unique_ptr<Ui_MainWindow> ui;
    Keypad keypad;
};

#endif
