// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator.h"

#include "accessible_display.h"
#include "clipboard_reader.h"
#include "display_label.h"
#include "display_style.h"
#include "key_style.h"
#include "message.h"
#include "typing.h"
#include "ui_design_calculator.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QHelpEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <chrono>
#include <variant>

namespace {

// How long a typed key looks pressed: long enough to be seen. Its action does not wait.
constexpr std::chrono::milliseconds typed_key_looks_pressed{ 120 };

// A character that shows, which a key could type: no space, no control character.
bool is_printable(const QString &text)
{
    const QList<uint> characters = text.toUcs4();
    return !characters.isEmpty() && std::all_of(characters.cbegin(), characters.cend(), [](uint c) {
        return QChar::isPrint(c) && !QChar::isSpace(c);
    });
}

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

// The modifiers that make a key another key, as QKeyEvent::matches() compares them with
// the standard keys: not the keypad's, nor the group switch, which X11 reports with
// every key while Caps Lock is on where Caps Lock switches the layout.
Qt::KeyboardModifiers modifiers_of_the_key(const QKeyEvent &key)
{
    return key.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
}

bool is_one_of(const QKeyEvent &key, const QList<QKeySequence> &sequences)
{
    return sequences.contains(
            QKeySequence(QKeyCombination(modifiers_of_the_key(key), Qt::Key(key.key()))));
}

} // namespace

MainWindow::MainWindow()
    : ui(std::make_unique<Ui_MainWindow>()), clipboard_reader_(new ClipboardReader(this))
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
    }
    for (const Keypad::Key &with_rule : Keypad::keys()) {
        if (QPushButton *key = keys_by_caption_.value(with_rule.caption))
            name_keyboard_keys(key, with_rule.keyboard);
    }
    key_style->dress(ui->screen);
    ui->screen->installEventFilter(this);
    connect(ui->screen, &DisplayLabel::copy_requested, this, &MainWindow::copy_display);
    connect(ui->screen, &DisplayLabel::copy_whole_value_requested, this,
            &MainWindow::copy_whole_value);
    connect(ui->screen, &DisplayLabel::paste_requested, this, &MainWindow::paste);
    // Enabled until the clipboard's owner says it holds no text: an owner that does not
    // answer, or answers slowly, cannot keep the menu from opening.
    connect(ui->screen, &DisplayLabel::undo_requested, this, &MainWindow::undo);
    connect(ui->screen, &DisplayLabel::redo_requested, this, &MainWindow::redo);
    connect(ui->screen, &DisplayLabel::history_offered, this,
            [this](QAction *undo_item, QAction *redo_item) {
                undo_item->setShortcuts(undo_keys());
                undo_item->setEnabled(keypad_.can_undo());
                redo_item->setShortcuts(redo_keys());
                redo_item->setEnabled(keypad_.can_redo());
            });
    connect(ui->screen, &DisplayLabel::paste_offered, this, [this](QAction *paste_item) {
        clipboard_reader_->ask_for_text(
                QClipboard::Clipboard, paste_item,
                [paste_item](bool offered) { paste_item->setEnabled(offered); });
    });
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

// Each key tells what it does and its keyboard key in a tooltip, and screen readers
// find that key as the key's shortcut, which they name only when asked. The tooltip is
// not the key's tool tip, which a screen reader would read as its description each
// time the key takes the focus.
void MainWindow::name_keyboard_keys(QPushButton *key, const QStringList &keyboard)
{
    tooltips_.insert(key, key_tooltip(key->accessibleName(), keyboard));
    key->setShortcut(QKeySequence::fromString(keyboard.constFirst()));
}

// A key's tooltip, where the mouse rests on it.
bool MainWindow::show_tooltip(QObject *watched, const QHelpEvent &rest)
{
    auto *key = qobject_cast<QPushButton *>(watched);
    const auto tooltip = tooltips_.constFind(key);
    if (tooltip == tooltips_.cend())
        return false;
    // Written as the display's tooltip is, in the window's colours rather than a key's.
    QToolTip::showText(rest.globalPos(), *tooltip, this,
                       QRect(key->mapTo(this, QPoint()), key->size()));
    return true;
}

// Anywhere in the window: Ctrl+C (and Ctrl+Insert) copies the display, Ctrl+V (and
// Shift+Insert) types the clipboard, Ctrl+Z undoes and Ctrl+Shift+Z or Ctrl+Y redo,
// the arrow keys move between neighbouring keys, and a typed character or key presses
// its key. Tab and Shift+Tab keep their meaning, and the display's own keys reach it;
// Space presses the focused key, once the keyboard has moved the focus there.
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
    // With NumLock off, the keypad's keys arrive as the keys printed under their digits
    // (Delete, the arrows, Home, PageUp): they do nothing, rather than clear the entry or
    // move the focus. Its Enter is Enter either way.
    if ((key.modifiers() & Qt::KeypadModifier) && key.key() != Qt::Key_Enter
        && !is_printable(key.text()))
        return true;
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)
        typed_since_focus_moved_ = false;
    // A space among typed characters is skipped, as a pasted one is: it would press
    // whatever key the focus rests on.
    if (key.key() == Qt::Key_Space && typed_since_focus_moved_) {
        space_skipped_ = true;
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
    // On the display, the arrow keys move through its text.
    if (watched != ui->screen && move_focus_on_the_grid(key))
        return true;
    return type(key);
}

// A character that no key takes is refused where it shows, never dropped unseen.
bool MainWindow::type(const QKeyEvent &key)
{
    if (!typing::modifiers_type(key.modifiers()))
        return false;
    const QString text = key.text();
    std::optional<Keypad::CharacterPress> typed;
    if (const std::optional<QStringView> caption = Keypad::caption_for_key(Qt::Key(key.key())))
        typed = Keypad::CharacterPress{ *caption, 1 };
    else if (text.size() == 1)
        typed = Keypad::press_for(text.front(), Keypad::Source::keyboard);
    if (!typed && !is_printable(text))
        return false;
    typed_since_focus_moved_ = true;
    if (!typed) {
        ui->screen->show_note(text_of(Refusal::no_key_for_typed_character, text,
                                      DisplayLabel::sight_in_note(text)));
        return true;
    }
    const QString pressed = typed->caption.toString();
    // The keyboard is in use: the focus shows, for Space to press.
    if (!testAttribute(Qt::WA_KeyboardFocusChange)) {
        setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget *focused = focusWidget())
            focused->update();
    }
    if (QPushButton *key_on_screen = keys_by_caption_.value(pressed))
        show_pressed(key_on_screen);
    for (int time = 0; time < typed->times; ++time)
        press(pressed);
    return true;
}

// The key looks pressed for a moment; a key that the mouse holds down stays as it is.
void MainWindow::show_pressed(QPushButton *key)
{
    // Made on the key's first typing: a window used with the mouse never needs one.
    QTimer *&release = pressed_look_[key];
    if (release == nullptr) {
        release = new QTimer(key);
        release->setSingleShot(true);
        release->setInterval(typed_key_looks_pressed);
        connect(release, &QTimer::timeout, key, [key] { key->setDown(false); });
    }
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
    if (modifiers_of_the_key(key) != Qt::NoModifier)
        return false;
    QGridLayout *grid = ui->gridLayout;
    const int index = grid->indexOf(focusWidget());
    if (index < 0)
        return false;
    typed_since_focus_moved_ = false;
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
// character that no key types, changes nothing, and the display says why. The text
// comes when its owner gives it, and the window answers keys meanwhile; an owner that
// gives none in time changes nothing either.
void MainWindow::paste(QClipboard::Mode mode)
{
    clipboard_reader_->read(mode, [this](const ClipboardReader::Reading &reading) {
        const auto *text = std::get_if<QString>(&reading);
        const std::variant<Keypad::Display, Keypad::PasteRefused> pasted = text
                ? keypad_.paste(*text)
                : Keypad::PasteRefused{ std::get<Refusal>(reading), QString() };
        if (const auto *shown = std::get_if<Keypad::Display>(&pasted)) {
            show_on_display(*shown);
            return;
        }
        const auto &refused = std::get<Keypad::PasteRefused>(pasted);
        ui->screen->show_note(text_of(refused.refusal, refused.character,
                                      DisplayLabel::sight_in_note(refused.character)));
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

// A fitted result's whole value: a million digits are written out now, when asked for.
void MainWindow::copy_whole_value()
{
    if (const std::optional<FullValue> &full = keypad_.full_value())
        QGuiApplication::clipboard()->setText(full->text());
}

// Every key's events and the display's: typing wherever the focus is.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The keyboard's keys are typed here, never through the keys' shortcuts, which would
    // press a key a second time.
    if (type == QEvent::ShortcutOverride
        && typing::modifiers_type(static_cast<const QKeyEvent *>(event)->modifiers())) {
        event->accept();
        return true;
    }
    if (type == QEvent::ToolTip && show_tooltip(watched, *static_cast<const QHelpEvent *>(event)))
        return true;
    if (type == QEvent::KeyPress
        && handle_key_press(watched, *static_cast<const QKeyEvent *>(event)))
        return true;
    // The release of a skipped space is skipped too: a key that looks pressed after
    // being typed would take it for the end of a click.
    if (type == QEvent::KeyRelease && space_skipped_
        && static_cast<const QKeyEvent *>(event)->key() == Qt::Key_Space) {
        space_skipped_ = false;
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::show_on_display(const Keypad::Display &display)
{
    // Setting a style sheet restyles the display and lays the window out anew, the
    // better part of a typed key's work: it is set only when the look changes.
    const QString sheet = style_sheet_of(display.look);
    if (ui->screen->styleSheet() != sheet)
        ui->screen->setStyleSheet(sheet);
    ui->screen->show_text(display.text, keypad_.full_value());
    // A screen reader follows the focus, which stays on the pressed key: what the key's
    // name does not tell, the display announces itself.
    switch (display.announcement) {
    case Keypad::Announcement::nothing:
        ui->screen->hide_note();
        return;
    case Keypad::Announcement::display:
        if (const std::optional<Keypad::Failure> &failure = keypad_.failure()) {
            ui->screen->show_reason(failure->note());
            return;
        }
        ui->screen->hide_note();
        ui->screen->say_text();
        return;
    case Keypad::Announcement::display_full:
        // A key that the full display drops shows that it did, beside the display as it was.
        ui->screen->show_note(text_of(Refusal::display_full));
        return;
    }
    Q_UNREACHABLE();
}
