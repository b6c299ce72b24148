// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator.h"

#include "accessible_display.h"
#include "display_style.h"
#include "key_style.h"
#include "ui_design_calculator.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>

MainWindow::MainWindow() : ui(std::make_unique<Ui_MainWindow>())
{
    AccessibleDisplay::install();
    ui->setupUi(this);
    // The form reads its icon relative to the working directory, which only a start
    // from the repository's root provides; elsewhere the same images, compiled in, stand in.
    if (windowIcon().availableSizes().isEmpty())
        setWindowIcon(QIcon(QStringLiteral(":/img/calculator.ico")));

    // Every key of the form, wherever it sits: the keypad tells them apart by caption.
    auto *key_style = new KeyStyle(this);
    const QList<QPushButton *> keys = ui->centralwidget->findChildren<QPushButton *>();
    for (QPushButton *key : keys) {
        connect(key, &QPushButton::clicked, this, &MainWindow::pushed_button);
        key_style->dress(key);
    }
    key_style->dress(ui->screen);
    offer_copy();
    // The Tab chain runs round the keys in the order of their creation and on to the
    // display, made before them; the window opens on the first key.
    keys.first()->setFocus();
}

MainWindow::~MainWindow() = default;

// Keys are told apart by their captions, so a key works wherever it sits in the form.
void MainWindow::pushed_button()
{
    const auto *key = qobject_cast<const QPushButton *>(sender());
    if (key == nullptr)
        return;
    show_on_display(keypad.press(key->text()));
}

// The display's context menu copies the text selected with the mouse, or the whole
// display when nothing is selected; on a blank display there is nothing to copy,
// and copying would only empty the clipboard. This Qt offers no menu of its own for
// a label of plain text. The menu belongs to the window rather than to the display,
// whose style sheet would paint its text white on white. A double click selects the
// whole display: what it shows is one number, which Qt's words would cut at its
// sign, point or exponent.
void MainWindow::offer_copy()
{
    ui->screen->installEventFilter(this);
    ui->screen->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->screen, &QLabel::customContextMenuRequested, this, [this](const QPoint &position) {
        auto *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction *copy =
                menu->addAction(QStringLiteral("Копировать"), this, &MainWindow::copy_display);
        copy->setEnabled(!ui->screen->text().isEmpty());
        // A fitted result can be copied whole: a million digits are written out now, when asked for.
        if (keypad.full_value()) {
            menu->addAction(QStringLiteral("Копировать всё число"), this, [this] {
                if (const std::optional<FullValue> &full = keypad.full_value())
                    QGuiApplication::clipboard()->setText(full->text());
            });
        }
        menu->popup(ui->screen->mapToGlobal(position));
    });
}

void MainWindow::copy_display()
{
    const QLabel *display = ui->screen;
    QGuiApplication::clipboard()->setText(display->hasSelectedText() ? display->selectedText()
                                                                      : display->text());
}

// From the keyboard, the display copies and opens its menu as it does for the mouse.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->screen && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy)) {
            copy_display();
            return true;
        }
        if (key->key() == Qt::Key_Menu
            || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            const QPoint centre = ui->screen->rect().center();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, centre,
                                      ui->screen->mapToGlobal(centre));
            QCoreApplication::sendEvent(ui->screen, &request);
            // Opened from the keyboard, the menu stands on its first item, as a screen
            // reader then says at once; the mouse's menu waits for the pointer.
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
                menu->setActiveAction(menu->actions().constFirst());
            return true;
        }
    }
    if (watched == ui->screen && event->type() == QEvent::MouseButtonDblClick) {
        const QString text = ui->screen->text();
        ui->screen->setSelection(0, int(text.size()));
        // What is selected is what a middle click pastes, as after a drag; a blank
        // display leaves the last selection there.
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection() && !text.isEmpty())
            clipboard->setText(text, QClipboard::Selection);
        return true;
    }
    // A fitted result shows its whole value, at a glance, in a tooltip written when the
    // mouse rests on the display. It is not the display's tool tip, which screen readers
    // would read after every result as its description; and it belongs to the window,
    // since the display's style sheet would write it large and white.
    if (watched == ui->screen && event->type() == QEvent::ToolTip && keypad.full_value()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                           keypad.full_value()->glance(), this,
                           QRect(ui->screen->mapTo(this, QPoint()), ui->screen->size()));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::show_on_display(const Keypad::Display &display)
{
    ui->screen->setStyleSheet(style_sheet_of(display.look));
    ui->screen->setText(display.text);
    // A screen reader follows the focus, which stays on the pressed key: what the key's
    // name does not tell, the display announces itself.
    AccessibleDisplay::announce(ui->screen, display.announcement);
}
