// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the calculator's start-up: its form, with the same widgets, style
// sheets and icon, on a plain window, and none of the calculator's own code.
#include "ui_design_calculator.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    Ui_MainWindow form;
    form.setupUi(&window);
    window.show();
    return app.exec();
}
