// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator.h"

#include "accessible_display.h"
#include "display_style.h"
#include "key_style.h"
#include "message.h"
#include "typing.h"
#include "ui_design_calculator.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

#include <chrono>
#include <variant>

namespace {

// How long a typed key looks pressed: long enough to be seen. Its action does not wait.
constexpr std::chrono::milliseconds typed_key_looks_pressed{ 120 };

// The same under every desktop: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, the first
// of each as the display's menu shows it.
QList<QKeySequence> undo_keys()
{
    return { QKeySequence(Qt::CTRL | Qt::Key_Z) };
}

QList<QKeySequence> redo_keys()
{
    return { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) };
}

bool is_one_of(const QKeyEvent &key, const QList<QKeySequence> &sequences)
{
    return sequences.contains(QKeySequence(key.keyCombination()));
}

} // namespace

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
        // Whatever has the focus, the keyboard types.
        key->installEventFilter(this);
        keys_by_caption_.insert(key->text(), key);
        auto *release = new QTimer(key);
        release->setSingleShot(true);
        release->setInterval(typed_key_looks_pressed);
        connect(release, &QTimer::timeout, key, [key] { key->setDown(false); });
        pressed_look_.insert(key, release);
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
    press(key->text());
}

// A click and a typed key alike.
void MainWindow::press(const QString &caption)
{
    show_on_display(keypad_.press(caption));
}

// Anywhere in the window: Ctrl+C (and Ctrl+Insert) copies the display, Ctrl+V (and
// Shift+Insert) types the clipboard, Ctrl+Z undoes and Ctrl+Shift+Z or Ctrl+Y redo,
// the arrow keys move between neighbouring keys,
// and a typed character or key presses its key. Tab, Shift+Tab and Space keep their
// meaning.
bool MainWindow::handle_key_press(QObject *watched, const QKeyEvent &key)
{
    if (key.matches(QKeySequence::Copy)) {
        copy_display();
        return true;
    }
    if (key.matches(QKeySequence::Paste)) {
        paste(QClipboard::Clipboard);
        return true;
    }
    if (is_one_of(key, undo_keys())) {
        undo();
        return true;
    }
    if (is_one_of(key, redo_keys())) {
        redo();
        return true;
    }
    // From the keyboard, the display opens its menu as it does for the mouse.
    if (watched == ui->screen
        && (key.key() == Qt::Key_Menu
            || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier))) {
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
    // On the display, the arrow keys move through its text.
    if (watched != ui->screen && move_focus_on_the_grid(key))
        return true;
    return type(key);
}

bool MainWindow::type(const QKeyEvent &key)
{
    if (!typing::modifiers_type(key.modifiers()))
        return false;
    std::optional<QStringView> caption = typing::caption_for_key(Qt::Key(key.key()));
    if (!caption)
        caption = typing::caption_for_text(key.text());
    if (!caption)
        return false;
    const QString pressed = caption->toString();
    // The keyboard is in use: the focus shows, for Space to press.
    if (!testAttribute(Qt::WA_KeyboardFocusChange)) {
        setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget *focused = focusWidget())
            focused->update();
    }
    if (QPushButton *typed = keys_by_caption_.value(pressed))
        show_pressed(typed);
    press(pressed);
    return true;
}

// The key looks pressed for a moment; a key that the mouse holds down stays as it is.
void MainWindow::show_pressed(QPushButton *key)
{
    QTimer *release = pressed_look_.value(key);
    if (key->isDown() && !release->isActive())
        return;
    key->setDown(true);
    release->start();
}

// The arrow keys move the focus to the next key in their direction on the grid, over
// its empty cells; at the grid's edge the focus stays.
bool MainWindow::move_focus_on_the_grid(const QKeyEvent &key)
{
    int row_step = 0;
    int column_step = 0;
    switch (key.key()) {
    case Qt::Key_Up:
        row_step = -1;
        break;
    case Qt::Key_Down:
        row_step = 1;
        break;
    case Qt::Key_Left:
        column_step = -1;
        break;
    case Qt::Key_Right:
        column_step = 1;
        break;
    default:
        return false;
    }
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    QGridLayout *grid = ui->gridLayout;
    const int index = grid->indexOf(focusWidget());
    if (index < 0)
        return false;
    int row = 0;
    int column = 0;
    int row_span = 0;
    int column_span = 0;
    grid->getItemPosition(index, &row, &column, &row_span, &column_span);
    for (row += row_step, column += column_step;
         row >= 0 && row < grid->rowCount() && column >= 0 && column < grid->columnCount();
         row += row_step, column += column_step) {
        const QLayoutItem *cell = grid->itemAtPosition(row, column);
        if (cell != nullptr && cell->widget() != nullptr) {
            setAttribute(Qt::WA_KeyboardFocusChange);
            cell->widget()->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    return true;
}

// Typed key by key, all of it or none: what would not fit the display, or holds a
// character that no key types, changes nothing, and the display says why.
void MainWindow::paste(QClipboard::Mode mode)
{
    const std::variant<Keypad::Display, Keypad::PasteRefused> pasted =
            keypad_.paste(QGuiApplication::clipboard()->text(mode));
    if (const auto *shown = std::get_if<Keypad::Display>(&pasted)) {
        show_on_display(*shown);
        return;
    }
    const auto &refused = std::get<Keypad::PasteRefused>(pasted);
    const QString reason = text_of(refused.refusal, refused.character);
    ui->screen->show_note(reason);
    AccessibleDisplay::tell(ui->screen, reason);
}

// The display's context menu copies the text selected with the mouse, or the whole
// display when nothing is selected; on a blank display there is nothing to copy,
// and copying would only empty the clipboard. It also types the clipboard's text,
// when there is one. This Qt offers no menu of its own for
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
        QAction *copy = menu->addAction(text_of(Phrase::copy), this, &MainWindow::copy_display);
        copy->setEnabled(!ui->screen->text().isEmpty());
        // A fitted result can be copied whole: a million digits are written out now, when asked
        // for.
        if (keypad_.full_value()) {
            menu->addAction(text_of(Phrase::copy_whole_value), this, [this] {
                if (const std::optional<FullValue> &full = keypad_.full_value())
                    QGuiApplication::clipboard()->setText(full->text());
            });
        }
        QAction *paste_text = menu->addAction(text_of(Phrase::paste), this,
                                              [this] { paste(QClipboard::Clipboard); });
        paste_text->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
        menu->addSeparator();
        QAction *undo_step = menu->addAction(text_of(Phrase::undo), this, &MainWindow::undo);
        undo_step->setShortcuts(undo_keys());
        undo_step->setEnabled(keypad_.can_undo());
        QAction *redo_step = menu->addAction(text_of(Phrase::redo), this, &MainWindow::redo);
        redo_step->setShortcuts(redo_keys());
        redo_step->setEnabled(keypad_.can_redo());
        menu->popup(ui->screen->mapToGlobal(position));
    });
}

void MainWindow::undo()
{
    show_restored(keypad_.undo());
}

void MainWindow::redo()
{
    show_restored(keypad_.redo());
}

// Where the step says, the caret goes to its place, and a screen reader follows it.
void MainWindow::show_restored(const std::optional<Keypad::Restored> &restored)
{
    if (!restored)
        return;
    show_on_display(restored->display);
    if (const std::optional<Keypad::Selection> &selection = restored->selection)
        ui->screen->select(int(selection->anchor), int(selection->caret));
}

void MainWindow::copy_display()
{
    const QLabel *display = ui->screen;
    QGuiApplication::clipboard()->setText(display->hasSelectedText() ? display->selectedText()
                                                                     : display->text());
}

// Every key's events and the display's: typing wherever the focus is; on the display,
// the middle click that pastes X11's selection as in a text field, the double click
// that selects it, and the tooltip of a fitted result.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress
        && handle_key_press(watched, *static_cast<const QKeyEvent *>(event)))
        return true;
    if (watched == ui->screen) {
        if (type == QEvent::MouseButtonPress
            && static_cast<const QMouseEvent *>(event)->button() == Qt::MiddleButton) {
            paste(QClipboard::Selection);
            return true;
        }
        if (type == QEvent::MouseButtonDblClick) {
            select_whole_display();
            return true;
        }
        if (type == QEvent::ToolTip && show_whole_value(*static_cast<const QHelpEvent *>(event)))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::select_whole_display()
{
    const QString text = ui->screen->text();
    ui->screen->select(0, int(text.size()));
    // What is selected is what a middle click pastes, as after a drag; a blank
    // display leaves the last selection there.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && !text.isEmpty())
        clipboard->setText(text, QClipboard::Selection);
}

// A fitted result shows its whole value, at a glance, in a tooltip written when the
// mouse rests on the display. It is not the display's tool tip, which screen readers
// would read after every result as its description; and it belongs to the window,
// since the display's style sheet would write it large and white.
bool MainWindow::show_whole_value(const QHelpEvent &rest)
{
    const std::optional<FullValue> &full = keypad_.full_value();
    if (!full)
        return false;
    QToolTip::showText(rest.globalPos(), full->glance(), this,
                       QRect(ui->screen->mapTo(this, QPoint()), ui->screen->size()));
    return true;
}

void MainWindow::show_on_display(const Keypad::Display &display)
{
    ui->screen->setStyleSheet(style_sheet_of(display.look));
    ui->screen->show_text(display.text);
    // A key that the full display drops shows that it did, beside the display as it was.
    if (display.announcement == Keypad::Announcement::display_full)
        ui->screen->show_note(text_of(Refusal::display_full));
    else
        ui->screen->hide_note();
    // A screen reader follows the focus, which stays on the pressed key: what the key's
    // name does not tell, the display announces itself.
    AccessibleDisplay::announce(ui->screen, display.announcement);
}
