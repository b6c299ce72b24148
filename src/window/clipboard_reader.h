// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CLIPBOARD_READER_H
#define CLIPBOARD_READER_H

#include "message.h"

#include <QClipboard>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <variant>

// Fetches the clipboard's text (or X11's selection) without waiting for its owner: a
// program that never answers, or answers with a hundred megabytes, cannot hold up the
// window. On X11 a thread of its own asks the owner over a connection of its own; on
// other platforms, where Qt's clipboard does not wait on another program the same way,
// Qt's clipboard answers at once.
class ClipboardReader : public QObject
{
    Q_OBJECT

public:
    explicit ClipboardReader(QObject *parent = nullptr);
    ~ClipboardReader() override;

    // The whole text; or why there is none to paste: a text too long for any entry,
    // told as soon as that is certain, or an owner that gave no text in time.
    using Reading = std::variant<QString, Refusal>;

    // Hands the text to `done`, on this object's thread, once it is read.
    void read(QClipboard::Mode mode, std::function<void(const Reading &)> done);

    // Tells `done`, on this object's thread and while `context` lives, whether the
    // clipboard holds text; an owner that does not say is never answered for.
    void ask_for_text(QClipboard::Mode mode, QObject *context, std::function<void(bool)> done);

private:
    class Worker;
    Worker &worker();
    // Runs the answers that the worker has for this thread.
    Q_INVOKABLE void deliver_answers();
    // Made at the first request: a window that never pastes costs nothing.
    std::unique_ptr<Worker> worker_;
};

#endif
