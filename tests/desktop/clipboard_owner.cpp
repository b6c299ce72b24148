// SPDX-License-Identifier: GPL-3.0-or-later
// Takes X11's clipboard and selection, as another program would:
//   clipboard_owner silent   owns them and never answers, as a frozen program does;
//   clipboard_owner COUNT    holds COUNT digits 1 in them and answers.
// It writes a line once it owns them, and runs until it is stopped.
#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QString asked = application.arguments().value(1);
    const bool silent = asked == QLatin1String("silent");
    const QString text = silent ? QStringLiteral("5") : QString(asked.toLongLong(), u'1');
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    clipboard->setText(text, QClipboard::Selection);
    std::puts("owner");
    std::fflush(stdout);
    if (silent) {
        // No event loop: whoever asks for the text waits for ever.
        for (;;)
            pause();
    }
    return QGuiApplication::exec();
}
