// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CALCULATOR_H
#define CALCULATOR_H

#include <QMainWindow>
#include <QString>

#include <memory>

class Ui_MainWindow;

// The calculator's window. The entry is the expression itself: every key either
// edits its text or hands it to the evaluator, and the display shows it.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // The expression as composed so far, or the last result; empty while a message shows.
    const QString &entry() const { return screen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void pushed_button();

private:
    void offer_copy();
    void toggle_sign();
    void refresh_display();

    std::unique_ptr<Ui_MainWindow> ui;
    QString screen;
};

#endif
