// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Wayland compositors take the window's icon from the desktop entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("calculator"));
    MainWindow window;
    window.show();
    return app.exec();
}
