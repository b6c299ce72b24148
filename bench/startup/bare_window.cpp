// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline for the calculator's start-up: the least a Qt Widgets program does
// to put a window of the same size and title on the screen.
#include "message.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(342, 511);
    window.setWindowTitle(text_of(Phrase::window_title));
    window.show();
    return app.exec();
}
