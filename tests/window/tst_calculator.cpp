// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator.h"
#include "contrast.h"
#include "key_style.h"
#include "message.h"
#include "readme_promises.h"
#include "window_driver.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

namespace {

using readme::division_by_zero;
using readme::error;

// Presses the row's keys on a fresh calculator and compares the display with the
// row's: a message shows in its own size with the entry emptied, any other text is
// the entry, in the size its length calls for; all in white.
void press_and_compare()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);

    Calculator calculator;
    calculator.press(keys);
    QCOMPARE(calculator.display(), display);
    QCOMPARE(readme::points_of(*calculator.label()), readme::points_for(display));
    QVERIFY(readme::written_in_white(*calculator.label()));
    QCOMPARE(calculator.window.entry(), readme::is_message(display) ? QString() : display);
}

// The style shades a key's face from the colour the style sheet gives it:
// a white face stays near-white, an orange one keeps its hue.
bool shaded_from(const QColor &face, const QColor &colour)
{
    if (colour.hsvSaturation() == 0)
        return face.hsvSaturation() < 16 && face.value() > 240;
    return std::abs(face.hsvHue() - colour.hsvHue()) <= 10 && face.hsvSaturation() > 96;
}

// The style that the keys' style hands their drawing on to: it notes the palettes
// it is given.
class PaletteNotingStyle : public QProxyStyle
{
public:
    PaletteNotingStyle(const QString &style, QSet<qint64> &noted)
        : QProxyStyle(style), palettes(noted)
    {
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_PushButtonBevel)
            palettes.insert(option->palette.cacheKey());
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    QSet<qint64> &palettes;
};

// The menu's item with this text, or none.
QAction *item(const QMenu &menu, Phrase phrase)
{
    const QList<QAction *> actions = menu.actions();
    const auto found =
            std::find_if(actions.begin(), actions.end(), [phrase](const QAction *action) {
                return action->text() == text_of(phrase);
            });
    return found == actions.end() ? nullptr : *found;
}

// A key event as the keyboard sends it: its key, the text it carries and its modifiers.
void type_key(QWidget *widget, int key, const QString &text, Qt::KeyboardModifiers modifiers = {})
{
    QTest::sendKeyEvent(QTest::Press, widget, Qt::Key(key), text, modifiers);
    QTest::sendKeyEvent(QTest::Release, widget, Qt::Key(key), text, modifiers);
}

// What a window shows after its keys, for comparing two ways of pressing. What screen
// readers hear follows from the same press of the keypad, and the desktop checks
// listen to it.
struct Outcome
{
    QString display;
    QString style_sheet;
    QString entry;

    bool operator==(const Outcome &other) const
    {
        return display == other.display && style_sheet == other.style_sheet && entry == other.entry;
    }
};

char *toString(const Outcome &outcome)
{
    return QTest::toString(QString("«%1» [%2] entry «%3»")
                                   .arg(outcome.display, outcome.style_sheet, outcome.entry));
}

// Whether an object has received an event of one type.
class EventSeen : public QObject
{
public:
    EventSeen(QObject *watched, QEvent::Type type) : type_(type)
    {
        watched->installEventFilter(this);
    }
    [[nodiscard]] bool seen() const { return seen_; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        seen_ = seen_ || event->type() == type_;
        return false;
    }

private:
    QEvent::Type type_;
    bool seen_ = false;
};

} // namespace

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)
Q_DECLARE_METATYPE(QKeyCombination)
Q_DECLARE_METATYPE(CharacterSight)

class TestCalculator : public QObject
{
    Q_OBJECT

private slots:
    void start_up();
    void captions_stand_out_from_the_faces_data();
    void captions_stand_out_from_the_faces();
    void repainted_keys_keep_their_palettes();
    void window_icon_data();
    void window_icon();
    void each_click_runs_the_handler_once_data();
    void each_click_runs_the_handler_once();
    void display_looks_data();
    void display_looks();
    void double_click_selects_the_whole_display_data();
    void double_click_selects_the_whole_display();
    void display_is_copied_from_its_menu_data();
    void display_is_copied_from_its_menu();
    void fitted_result_shows_its_whole_value_in_a_tooltip_data();
    void fitted_result_shows_its_whole_value_in_a_tooltip();
    void keyboard_reaches_the_display_data();
    void keyboard_reaches_the_display();
    void display_is_a_notification_of_its_text();
    void typed_key_acts_as_its_click_data();
    void typed_key_acts_as_its_click();
    void space_presses_a_key_that_the_keyboard_moved_to_data();
    void space_presses_a_key_that_the_keyboard_moved_to();
    void every_key_has_a_rule_and_a_keyboard_key_data();
    void every_key_has_a_rule_and_a_keyboard_key();
    void key_tooltip_names_its_keyboard_key_data();
    void key_tooltip_names_its_keyboard_key();
    void arrow_keys_follow_the_grid_data();
    void arrow_keys_follow_the_grid();
    void copy_and_paste_from_anywhere_data();
    void copy_and_paste_from_anywhere();
    void refused_paste_says_why();
    void refused_character_is_named_data();
    void refused_character_is_named();
    void paste_item_needs_text_on_the_clipboard();
    void middle_click_pastes_the_selection();
    void long_clipboard_is_read_whole_data();
    void long_clipboard_is_read_whole();
    void refused_key_shows_at_the_display();
    void typed_key_looks_pressed_for_a_moment();
    void failure_says_why_data();
    void failure_says_why();
    void failure_note_outlasts_a_refusal();
    void undo_and_redo_from_the_keyboard_data();
    void undo_and_redo_from_the_keyboard();
    void undo_brings_back_a_failed_expression();
    void undo_and_redo_in_the_display_menu();
    void closing_the_window_ends_the_event_loop();
};

void TestCalculator::start_up()
{
    Calculator calculator;
    QCOMPARE(calculator.window.windowTitle(), text_of(Phrase::window_title));
    QCOMPARE(calculator.display(), "0");
    QCOMPARE(readme::points_of(*calculator.label()), readme::points_for("0"));
    QVERIFY(readme::written_in_white(*calculator.label()));

    // One key for each of the keypad's rules, and none without one.
    QStringList on_the_window = window_driver::keys_by_caption(calculator.window).keys();
    QCOMPARE(on_the_window.size(), window_driver::keys(calculator.window).size());
    QStringList with_a_rule;
    for (const Keypad::Key &key : Keypad::keys())
        with_a_rule << key.caption;
    on_the_window.sort();
    with_a_rule.sort();
    QCOMPARE(on_the_window, with_a_rule);
}

// A dark desktop's text colour is near-white, like the keys' faces; the captions
// stay as a light desktop has them: black on white, and white on the hovered key's
// orange. The pixel that stands out most from the face is the caption's colour.
void TestCalculator::captions_stand_out_from_the_faces_data()
{
    QTest::addColumn<QPalette>("desktop");
    // The desktop's colours change while the window is open rather than before.
    QTest::addColumn<bool>("after_opening");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("caption");

    // Derived from a dark button colour, the palette's text is white.
    const QPalette dark(QColor(0x35, 0x35, 0x35));
    const QPalette light = QApplication::palette();
    const QColor orange(0xF3, 0x9C, 0x12);
    for (const bool after_opening : { false, true }) {
        const char *when = after_opening ? ", after the window opens" : "";
        QTest::addRow("dark desktop%s", when)
                << dark << after_opening << false << QColor(Qt::white) << QColor(Qt::black);
        QTest::addRow("dark desktop, hovered%s", when)
                << dark << after_opening << true << orange << QColor(Qt::white);
        QTest::addRow("light desktop%s", when)
                << light << after_opening << false << QColor(Qt::white) << QColor(Qt::black);
        QTest::addRow("light desktop, hovered%s", when)
                << light << after_opening << true << orange << QColor(Qt::white);
    }
}

void TestCalculator::captions_stand_out_from_the_faces()
{
    QFETCH(QPalette, desktop);
    QFETCH(bool, after_opening);
    QFETCH(bool, hovered);
    QFETCH(QColor, face);
    QFETCH(QColor, caption);

    const QPalette previous = QApplication::palette();
    std::optional<Calculator> opened_before;
    if (after_opening)
        opened_before.emplace();
    QApplication::setPalette(desktop);
    Calculator &calculator = after_opening ? *opened_before : opened_before.emplace();
    QPushButton *five = calculator.key("5");
    QTest::mouseMove(hovered ? static_cast<QWidget *>(five) : calculator.label());
    const QImage key = five->grab().toImage();
    QApplication::setPalette(previous);

    // Left of the caption, inside the padding.
    const QColor drawn_face = key.pixel(key.width() / 8, key.height() / 2);
    QVERIFY2(shaded_from(drawn_face, face),
             qPrintable(QString("the face is %1, not of %2").arg(drawn_face.name(), face.name())));

    // The caption's band, each row against the face at its left, inside the padding,
    // which is the face's colour on every row.
    QRgb boldest = 0;
    double strongest = 0;
    for (int y = key.height() / 4; y < key.height() * 3 / 4; ++y) {
        const QRgb row_face = key.pixel(key.width() / 8, y);
        QVERIFY2(shaded_from(row_face, face),
                 qPrintable(QString("the face is %1 on row %2, not of %3")
                                    .arg(QColor(row_face).name())
                                    .arg(y)
                                    .arg(face.name())));
        for (int x = key.width() / 8; x < key.width() * 7 / 8; ++x) {
            const double ratio = contrast::ratio(row_face, key.pixel(x, y));
            if (ratio > strongest) {
                strongest = ratio;
                boldest = key.pixel(x, y);
            }
        }
    }
    QVERIFY2(QColor(boldest) == caption,
             qPrintable(QString("the caption is %1, at %2 : 1 against the face")
                                .arg(QColor(boldest).name())
                                .arg(strongest, 0, 'f', 2)));
}

// The style files its drawing of a key's face under the palette's cache
// key, and the style sheet makes a new palette for each repaint of a hovered key:
// unless the keys' style hands on one palette for each set of colours, the pixmap
// cache gains a name at every repaint, and memory grows under the mouse.
void TestCalculator::repainted_keys_keep_their_palettes()
{
    QSet<qint64> palettes;
    Calculator calculator;
    auto *key_style = calculator.window.findChild<KeyStyle *>();
    QVERIFY(key_style);
    key_style->setBaseStyle(new PaletteNotingStyle(key_style->baseStyle()->name(), palettes));
    QPushButton *five = calculator.key("5");
    for (int hover = 0; hover < 20; ++hover) {
        QTest::mouseMove(five);
        five->repaint();
        five->repaint();
        QTest::mouseMove(calculator.label());
        five->repaint();
    }
    // Hovered or not, pressed or not, focused or not: a handful of states.
    QVERIFY2(!palettes.isEmpty() && palettes.size() <= 8,
             qPrintable(QString("%1 palettes in 60 repaints").arg(palettes.size())));
}

// The form's icon file, relative to the working directory, comes first; without it
// the window still has the calculator's icon in its four sizes.
void TestCalculator::window_icon_data()
{
    QTest::addColumn<bool>("icon_file");
    QTest::addColumn<QList<QSize>>("sizes");

    QTest::newRow("from the working directory") << true << QList<QSize>({ { 24, 24 } });
    QTest::newRow("compiled in") << false
                                 << QList<QSize>(
                                            { { 16, 16 }, { 32, 32 }, { 48, 48 }, { 256, 256 } });
}

void TestCalculator::window_icon()
{
    QFETCH(bool, icon_file);
    QFETCH(QList<QSize>, sizes);

    QTemporaryDir working_directory;
    if (icon_file) {
        QVERIFY(QDir(working_directory.path()).mkdir("img"));
        QImage picture(24, 24, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(working_directory.filePath("img/calculator.ico"), "ico"));
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(working_directory.path());
    MainWindow window;
    QDir::setCurrent(previous);

    QCOMPARE(window.windowIcon().availableSizes(), sizes);
}

// A key connected twice would act twice: each row's last key shows a different
// display when its action runs twice.
// Every key that the form has, wherever it sits, is wired to the keypad once: after
// 0.1+0.2 each one changes the display, and a second run of any key but C would show
// something else (= twice gives 0.3).
void TestCalculator::each_click_runs_the_handler_once_data()
{
    QTest::addColumn<QString>("caption");

    const MainWindow window;
    for (const QPushButton *key : window_driver::keys(window))
        QTest::newRow(qPrintable(key->objectName())) << key->text();
}

void TestCalculator::each_click_runs_the_handler_once()
{
    QFETCH(QString, caption);
    const QString typed = "0 . 1 + 0 . 2";

    Calculator calculator;
    calculator.press(typed);
    QTest::mouseClick(calculator.key(caption), Qt::LeftButton);

    Keypad keypad;
    Keypad::Display expected{};
    for (const QString &typed_caption : (typed + ' ' + caption).split(u' '))
        expected = keypad.press(typed_caption);
    QCOMPARE(calculator.display(), expected.text);
    QCOMPARE(calculator.window.entry(), keypad.entry());
    QVERIFY(calculator.display() != "0.1+0.2");
}

// The keypad's rules are its own test's; here, each look of the display as drawn.
void TestCalculator::display_looks_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");

    QTest::newRow("eight characters, large") << "1 2 3 4 5 6 7 8"
                                             << "12345678";
    QTest::newRow("nine characters, medium") << "1 2 3 4 5 6 7 8 9"
                                             << "123456789";
    QTest::newRow("message") << "5 ÷ 0 =" << division_by_zero;
    QTest::newRow("error message") << "5 + =" << error;
}

void TestCalculator::display_looks()
{
    press_and_compare();
}

// A double click anywhere on the display selects all of it: a number is never cut
// at its sign, point or exponent. Where the platform has a selection for the middle
// click to paste (X11's PRIMARY), the whole display goes there too; a blank display
// leaves what was there.
void TestCalculator::double_click_selects_the_whole_display_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("pasted");

    QTest::newRow("point") << "2 ÷ 3 ="
                           << "0.66666666666666"
                           << "0.66666666666666";
    QTest::newRow("exponent") << "2 × × 6 4 ="
                              << "1.8446744074e+19"
                              << "1.8446744074e+19";
    QTest::newRow("sign") << "5 ⁺/₋"
                          << "-5"
                          << "-5";
    QTest::newRow("blank display") << "5 C"
                                   << ""
                                   << "earlier";
}

void TestCalculator::double_click_selects_the_whole_display()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(QString, pasted);

    Calculator calculator;
    calculator.press(keys);
    QClipboard *clipboard = QApplication::clipboard();
    const bool primary = clipboard->supportsSelection();
    if (primary)
        clipboard->setText("earlier", QClipboard::Selection);
    QLabel *label = calculator.label();
    // On the last digit, where the text ends at the right edge.
    QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(label->width() - 10, label->height() / 2));
    QCOMPARE(label->selectedText(), display);
    if (!primary)
        QSKIP("This platform has no selection for a middle click to paste");
    QCOMPARE(clipboard->text(QClipboard::Selection), pasted);
}

// The menu's first item copies what the display shows; after a result fitted to the
// display, a second one copies the whole value.
void TestCalculator::display_is_copied_from_its_menu_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("select_first_digit");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("clipboard");

    const QString copy = text_of(Phrase::copy);
    const QString copy_whole = text_of(Phrase::copy_whole_value);
    // After a line, the steps back and forward.
    const QStringList steps{ QString(), text_of(Phrase::undo), text_of(Phrase::redo) };
    const QStringList fitted = QStringList{ copy, copy_whole, text_of(Phrase::paste) } + steps;
    const QStringList fits = QStringList{ copy, text_of(Phrase::paste) } + steps;
    QTest::newRow("selection") << "2 × × 6 4 =" << true << fitted << copy << true << "1";
    QTest::newRow("nothing selected")
            << "2 × × 6 4 =" << false << fitted << copy << true << "1.8446744074e+19";
    QTest::newRow("whole value") << "2 × × 6 4 =" << true << fitted << copy_whole << true
                                 << "18446744073709551616";
    QTest::newRow("whole real") << "0 . 1 + 0 . 2 =" << false << fitted << copy_whole << true
                                << "0.30000000000000004";
    QTest::newRow("a million digits") << "1 0 × × 9 9 9 9 9 9 =" << false << fitted << copy_whole
                                      << true << "1" + QString(999999, u'0');
    QTest::newRow("result that fits") << "2 × × 1 0 =" << false << fits << copy << true << "1024";
    QTest::newRow("fitted result edited")
            << "2 × × 6 4 = ⌫" << false << fits << copy << true << "1.8446744074e+1";
    QTest::newRow("blank display keeps the clipboard")
            << "5 C" << false << fits << copy << false << "earlier";
}

void TestCalculator::display_is_copied_from_its_menu()
{
    QFETCH(QString, keys);
    QFETCH(bool, select_first_digit);
    QFETCH(QStringList, items);
    QFETCH(QString, chosen);
    QFETCH(bool, offered);
    QFETCH(QString, clipboard);

    Calculator calculator;
    calculator.press(keys);
    if (select_first_digit)
        calculator.label()->setSelection(0, 1);
    QApplication::clipboard()->setText("earlier");

    QMenu *menu = calculator.right_click_display();
    QVERIFY(menu);
    QStringList captions;
    for (const QAction *action : menu->actions())
        captions << action->text();
    QCOMPARE(captions, items);
    QAction *action = menu->actions().at(items.indexOf(chosen));
    QCOMPARE(action->isEnabled(), offered);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    menu->close();
    QCOMPARE(QApplication::clipboard()->text(), clipboard);

    // A closed menu is deleted: menus do not pile up as the display is copied again and again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(calculator.window.findChildren<QMenu *>().isEmpty());
}

// Resting on the display, the mouse brings up the whole value of a fitted result;
// screen readers still hear only what the display shows, with no description after it.
// The tooltip goes as the pointer leaves the display, and comes again as it rests
// there once more; it goes as soon as the display changes, whether the pointer stays
// or a key is typed.
void TestCalculator::fitted_result_shows_its_whole_value_in_a_tooltip_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("tooltip");
    // What happens while the tooltip shows: nothing, "pointer leaves and comes back",
    // or a typed key.
    QTest::addColumn<QString>("then");

    QTest::newRow("integer") << "2 × × 1 0 0 ="
                             << "1267650600228229401496703205376"
                             << "";
    QTest::newRow("real") << "1 ÷ 3 ="
                          << "0.3333333333333333"
                          << "";
    QTest::newRow("a million digits")
            << "1 0 × × 9 9 9 9 9 9 ="
            << "1" + QString(39, u'0') + u'…' + u'\n' + digit_count_text(1000000) << "";
    QTest::newRow("result that fits") << "2 × × 1 0 ="
                                      << ""
                                      << "";
    QTest::newRow("fitted result edited") << "2 × × 1 0 0 = ⌫"
                                          << ""
                                          << "";
    QTest::newRow("the pointer leaves and comes back") << "2 × × 1 0 0 ="
                                                       << "1267650600228229401496703205376"
                                                       << "pointer leaves and comes back";
    QTest::newRow("Escape empties the display") << "2 × × 1 0 0 ="
                                                << ""
                                                << "Escape";
    QTest::newRow("a typed key") << "2 × × 1 0 0 ="
                                 << ""
                                 << "Backspace";
}

void TestCalculator::fitted_result_shows_its_whole_value_in_a_tooltip()
{
    QFETCH(QString, keys);
    QFETCH(QString, tooltip);
    QFETCH(QString, then);

    Calculator calculator;
    calculator.press(keys);
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QLabel *label = calculator.label();
    const auto rest_on_display = [label] {
        const QPoint centre = label->rect().center();
        QTest::mouseMove(label, centre);
        QHelpEvent rest(QEvent::ToolTip, centre, label->mapToGlobal(centre));
        QApplication::sendEvent(label, &rest);
    };
    rest_on_display();
    if (then == "pointer leaves and comes back") {
        QVERIFY(QToolTip::isVisible());
        // Through the window system, which tells the display that the pointer left it.
        QPushButton *five = calculator.key("5");
        QTest::mouseMove(calculator.window.windowHandle(),
                         five->mapTo(&calculator.window, five->rect().center()));
        QTRY_VERIFY(!QToolTip::isVisible());
        rest_on_display();
    } else if (!then.isEmpty()) {
        QVERIFY(QToolTip::isVisible());
        QTest::keyClick(calculator.key("5"), QKeySequence(then)[0].key());
        QVERIFY(calculator.display() != "1.2676506002e+30");
        // After a moment's fading, well before the 10 s that a tooltip stays of itself.
        QTRY_VERIFY(!QToolTip::isVisible());
    }
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tooltip);

    const QAccessibleInterface *display = QAccessible::queryAccessibleInterface(calculator.label());
    QVERIFY(display);
    QCOMPARE(display->text(QAccessible::Description), QString());
}

// The window opens on the first key; Shift+Tab from there reaches the display, whose
// text Ctrl+C copies as the menu does, and whose menu the menu key and Shift+F10 open
// on its first item.
void TestCalculator::keyboard_reaches_the_display_data()
{
    QTest::addColumn<bool>("select_first_digit");
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("nothing selected") << false << "1.8446744074e+19";
    QTest::newRow("selected with Shift+Home") << true << "1";
}

void TestCalculator::keyboard_reaches_the_display()
{
    QFETCH(bool, select_first_digit);
    QFETCH(QString, clipboard);

    Calculator calculator;
    calculator.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&calculator.window));
    QCOMPARE(QApplication::focusWidget(), calculator.key("5"));
    calculator.press("2 × × 6 4 =");
    calculator.key("5")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QLabel *display = calculator.label();
    QCOMPARE(QApplication::focusWidget(), display);

    if (select_first_digit) {
        QTest::keyClick(display, Qt::Key_Home);
        QTest::keyClick(display, Qt::Key_Right, Qt::ShiftModifier);
    }
    QApplication::clipboard()->setText("earlier");
    QTest::keySequence(display, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);

    // The menu key, Shift+F10, and the menu key as X11 brings it: a request for the
    // menu from the keyboard, then the key itself, which the open menu takes.
    const auto menu_key_on_x11 = [display] {
        const QPoint corner = display->mapToGlobal(QPoint());
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), corner);
        QApplication::sendEvent(display, &request);
        if (QWidget *menu = QApplication::activePopupWidget())
            QTest::keyClick(menu, Qt::Key_Menu);
    };
    const QList<std::function<void()>> menu_keys = {
        [display] { QTest::keyClick(display, Qt::Key_Menu); },
        [display] { QTest::keyClick(display, Qt::Key_F10, Qt::ShiftModifier); },
        menu_key_on_x11,
    };
    for (const std::function<void()> &open_menu : menu_keys) {
        open_menu();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->actions().first()->text(), text_of(Phrase::copy));
        // On its first item, which a screen reader says as the menu opens.
        QCOMPARE(menu->activeAction(), menu->actions().first());
        menu->close();
    }
}

// Screen readers speak a notification each time it is shown: the display is one,
// named by what it shows as it should be said. Its text, for braille displays and
// review, is what it shows.
void TestCalculator::display_is_a_notification_of_its_text()
{
    Calculator calculator;
    calculator.press("1 ÷ 0 =");
    QAccessibleInterface *display = QAccessible::queryAccessibleInterface(calculator.label());
    QVERIFY(display);
    QCOMPARE(display->role(), QAccessible::Notification);
    QCOMPARE(display->text(QAccessible::Name), division_by_zero);
    // The text is its name only: a screen reader would read it again as each of these.
    QCOMPARE(display->text(QAccessible::Description), QString());
    QCOMPARE(display->text(QAccessible::Help), QString());
    QCOMPARE(display->text(QAccessible::Value), QString());
    QVERIFY(display->state().readOnly);

    calculator.press("C 5 0 + 1 0 %");
    QCOMPARE(display->text(QAccessible::Name), "55");
    QAccessibleTextInterface *text = display->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 16);
    QCOMPARE(text->text(0, text->characterCount()), "55.0000000000000");
    calculator.label()->setSelection(0, 2);
    QCOMPARE(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(0, 2));
    // The last character is at the display's right edge.
    const QRect last = text->characterRect(15);
    const QRect edge = QRect(calculator.label()->mapToGlobal(QPoint()), calculator.label()->size());
    QVERIFY(edge.contains(last));
    QCOMPARE(text->offsetAtPoint(last.center()), 15);
}

// Each typed character or key presses the key the README gives it, whatever has the
// focus, with the characters of the English and the Russian layouts: the same
// display and style as a click on that key, at once, and the key
// looks pressed for a moment. Shortcuts of Ctrl and Alt type nothing.
void TestCalculator::typed_key_acts_as_its_click_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The keys that should act, or none.
    QTest::addColumn<QString>("caption");
    // The note that refuses a character that no key types.
    QTest::addColumn<QString>("note");

    const Qt::KeyboardModifiers none;
    for (char digit = '0'; digit <= '9'; ++digit) {
        const QString text(QChar::fromLatin1(digit));
        QTest::addRow("%c", digit)
                << int(Qt::Key_0 + (digit - '0')) << text << none << text << QString();
        QTest::addRow("keypad %c", digit)
                << int(Qt::Key_0 + (digit - '0')) << text
                << Qt::KeyboardModifiers(Qt::KeypadModifier) << text << QString();
    }
    const Qt::KeyboardModifiers keypad(Qt::KeypadModifier);
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    QTest::newRow(".") << int(Qt::Key_Period) << "." << none << "." << QString();
    QTest::newRow(",") << int(Qt::Key_Comma) << "," << none << "." << QString();
    QTest::newRow("keypad's decimal, English")
            << int(Qt::Key_Period) << "." << keypad << "." << QString();
    QTest::newRow("keypad's decimal, Russian")
            << int(Qt::Key_Comma) << "," << keypad << "." << QString();
    QTest::newRow("Russian layout's point")
            << int(Qt::Key_Slash) << "." << none << "." << QString();
    QTest::newRow("+") << int(Qt::Key_Plus) << "+" << shift << "+" << QString();
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << "+" << keypad << "+" << QString();
    QTest::newRow("-") << int(Qt::Key_Minus) << "-" << none << "-" << QString();
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << "-" << keypad << "-" << QString();
    QTest::newRow("minus sign") << 0x2212 << u"\u2212"_qs << none << "-" << QString();
    QTest::newRow("*") << int(Qt::Key_Asterisk) << "*" << shift << "×" << QString();
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << "*" << keypad << "×" << QString();
    QTest::newRow("/") << int(Qt::Key_Slash) << "/" << none << "÷" << QString();
    QTest::newRow("keypad /") << int(Qt::Key_Slash) << "/" << keypad << "÷" << QString();
    QTest::newRow("Russian layout's /") << int(Qt::Key_Bar) << "/" << shift << "÷" << QString();
    QTest::newRow("(") << int(Qt::Key_ParenLeft) << "(" << shift << "(" << QString();
    QTest::newRow(")") << int(Qt::Key_ParenRight) << ")" << shift << ")" << QString();
    QTest::newRow("%") << int(Qt::Key_Percent) << "%" << shift << "%" << QString();
    QTest::newRow("=") << int(Qt::Key_Equal) << "=" << none << "=" << QString();
    QTest::newRow("Return") << int(Qt::Key_Return) << "\r" << none << "=" << QString();
    QTest::newRow("keypad's Enter") << int(Qt::Key_Enter) << "\r" << keypad << "=" << QString();
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << none << "⌫" << QString();
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << none << "C" << QString();
    QTest::newRow("Delete") << int(Qt::Key_Delete) << "\x7f" << none << "C" << QString();
    QTest::newRow("F9") << int(Qt::Key_F9) << "" << none << "⁺/₋" << QString();
    QTest::newRow("q") << int(Qt::Key_Q) << "q" << none << "x²" << QString();
    QTest::newRow("Q") << int(Qt::Key_Q) << "Q" << shift << "x²" << QString();
    QTest::newRow("й, Q of the Russian layout") << 0x419 << "й" << none << "x²" << QString();
    QTest::newRow("@") << int(Qt::Key_At) << "@" << shift << "²√x" << QString();
    QTest::newRow("\", Shift+2 of the Russian layout")
            << int(Qt::Key_QuoteDbl) << "\"" << shift << "²√x" << QString();

    QTest::newRow("Ctrl+5") << int(Qt::Key_5) << "5" << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << "" << QString();
    QTest::newRow("Alt+5") << int(Qt::Key_5) << "5" << Qt::KeyboardModifiers(Qt::AltModifier) << ""
                           << QString();
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << "\r"
                                 << Qt::KeyboardModifiers(Qt::ControlModifier) << "" << QString();
    QTest::newRow("^, the power") << int(Qt::Key_AsciiCircum) << "^" << shift << "× ×" << QString();
    QTest::newRow(":, the Russian division")
            << int(Qt::Key_Colon) << ":" << shift << "÷" << QString();
    const auto refused = [](const QString &character) {
        return text_of(Refusal::no_key_for_typed_character, character);
    };
    QTest::newRow("a letter") << int(Qt::Key_A) << "a" << none << "" << refused("a");
    QTest::newRow("x, no times sign") << int(Qt::Key_X) << "x" << none << "" << refused("x");
    QTest::newRow("e, no exponent") << int(Qt::Key_E) << "e" << none << "" << refused("e");
    QTest::newRow("Russian letter") << 0x424 << "ф" << none << "" << refused("ф");
    QTest::newRow("emoji") << int(Qt::Key_unknown) << u"\U0001F600"_qs << none << ""
                           << refused(u"\U0001F600"_qs);
    // With NumLock off, the keypad's keys arrive as the keys under their digits.
    QTest::newRow("keypad's point, NumLock off")
            << int(Qt::Key_Delete) << "\x7f" << keypad << "" << QString();
    QTest::newRow("keypad's 8, NumLock off") << int(Qt::Key_Up) << "" << keypad << "" << QString();
    QTest::newRow("keypad's 4, NumLock off")
            << int(Qt::Key_Left) << "" << keypad << "" << QString();
    QTest::newRow("keypad's 7, NumLock off")
            << int(Qt::Key_Home) << "" << keypad << "" << QString();
    QTest::newRow("keypad's 9, NumLock off")
            << int(Qt::Key_PageUp) << "" << keypad << "" << QString();
    QTest::newRow("keypad's 5, NumLock off")
            << int(Qt::Key_Clear) << "" << keypad << "" << QString();
}

void TestCalculator::typed_key_acts_as_its_click()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, caption);
    QFETCH(QString, note);

    // Every key changes this entry in its own way.
    const QString before = "1 2 + 3";
    const auto outcome = [](Calculator &calculator) {
        return Outcome{ calculator.display(), calculator.label()->styleSheet(),
                        calculator.window.entry() };
    };

    Calculator clicked;
    clicked.press(before);
    if (!caption.isEmpty())
        clicked.press(caption);
    const Outcome expected = outcome(clicked);

    for (const bool on_display : { false, true }) {
        Calculator typed;
        typed.press(before);
        QWidget *focused = on_display ? static_cast<QWidget *>(typed.label()) : typed.key("5");
        focused->setFocus();
        type_key(focused, key, text, modifiers);
        QCOMPARE(outcome(typed), expected);
        QCOMPARE(window_driver::display(typed.window)->note(), note);
        QCOMPARE(typed.window.focusWidget(), focused);
        if (caption.isEmpty())
            continue;
        // Pressed at once, looking pressed for a moment, and once only.
        QPushButton *pressed = typed.key(caption.section(u' ', 0, 0));
        QVERIFY(pressed->isDown());
        QTRY_VERIFY(!pressed->isDown());
        QCOMPARE(outcome(typed), expected);
    }
}

// Space presses the focused key once Tab, Shift+Tab or an arrow moved the focus there;
// after a typed character, until the focus moves, it is skipped, as in typed text
// such as 1 + 2.
void TestCalculator::space_presses_a_key_that_the_keyboard_moved_to_data()
{
    // Keys sent to the focused widget, a space written as Space, on the window that
    // opens with the focus on the 5.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");

    QTest::newRow("at the start") << "Space"
                                  << "5";
    QTest::newRow("after a typed character") << "1 Space"
                                             << "1";
    QTest::newRow("on the key just typed, which looks pressed") << "5 Space"
                                                                << "5";
    QTest::newRow("within typed text") << "1 Space + Space 2 Space ="
                                       << "3";
    QTest::newRow("after a typed key without a character") << "1 F9 Space"
                                                           << "-1";
    QTest::newRow("after a refused character") << "x Space"
                                               << "0";
    QTest::newRow("after Tab") << "1 Tab Space"
                               << "1+";
    QTest::newRow("after Shift+Tab") << "1 Tab Tab Backtab Space"
                                     << "1+";
    QTest::newRow("after an arrow") << "1 Right Space"
                                    << "16";
    QTest::newRow("after an arrow at the grid's edge") << "Down Down Down 1 Down Space"
                                                       << "10";
    QTest::newRow("typed again after Tab") << "1 Tab 2 Space"
                                           << "12";
}

void TestCalculator::space_presses_a_key_that_the_keyboard_moved_to()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);

    const QHash<QString, QKeyCombination> named{
        { "Space", QKeyCombination(Qt::Key_Space) },
        { "Tab", QKeyCombination(Qt::Key_Tab) },
        { "Backtab", QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab) },
        { "Right", QKeyCombination(Qt::Key_Right) },
        { "Down", QKeyCombination(Qt::Key_Down) },
        { "F9", QKeyCombination(Qt::Key_F9) },
    };
    Calculator calculator;
    calculator.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&calculator.window));
    for (const QString &key : keys.split(u' ')) {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        if (named.contains(key)) {
            const QKeyCombination combination = named.value(key);
            QTest::keyClick(focused, combination.key(), combination.keyboardModifiers());
        } else {
            type_key(focused, QKeySequence::fromString(key)[0].key(), key);
        }
    }
    QCOMPARE(calculator.display(), display);
}

// The form's keys, the keypad's rules and the keyboard's map name the same keys: each
// key of either list, by its caption, is on the window, has a rule, and is pressed by
// the keyboard key that the keypad names for it.
void TestCalculator::every_key_has_a_rule_and_a_keyboard_key_data()
{
    QTest::addColumn<QString>("caption");

    Calculator calculator;
    QStringList captions = window_driver::keys_by_caption(calculator.window).keys();
    for (const Keypad::Key &key : Keypad::keys())
        captions << key.caption;
    captions.sort();
    captions.removeDuplicates();
    for (const QString &caption : std::as_const(captions))
        QTest::newRow(qPrintable(caption)) << caption;
}

void TestCalculator::every_key_has_a_rule_and_a_keyboard_key()
{
    QFETCH(QString, caption);

    const QList<Keypad::Key> keys = Keypad::keys();
    const auto rule = std::find_if(keys.cbegin(), keys.cend(), [&caption](const Keypad::Key &key) {
        return key.caption == caption;
    });
    QVERIFY2(rule != keys.cend(), "no rule in the keypad");
    QVERIFY2(!rule->keyboard.isEmpty(), "no key on the keyboard");

    Calculator clicked;
    QVERIFY2(clicked.key(caption), "no key on the form");
    clicked.press("1 2 + 3 " + caption);

    // The key that the keypad names, as the keyboard sends it: a character, or a key
    // without one.
    const QString name = rule->keyboard.constFirst();
    const QKeySequence sequence = QKeySequence::fromString(name);
    QCOMPARE(sequence.count(), 1);
    Calculator typed;
    typed.press("1 2 + 3");
    type_key(typed.key("5"), sequence[0].key(), name.size() == 1 ? name : QString());
    QCOMPARE(typed.display(), clicked.display());
    QCOMPARE(typed.window.entry(), clicked.window.entry());

    // Screen readers find that keyboard key as the key's one key binding, which Orca
    // names only when asked; the key has no description, which Orca would read each
    // time the key takes the focus.
    QPushButton *button = typed.key(caption);
    QCOMPARE(button->shortcut(), sequence);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Description), QString());
    QAccessibleActionInterface *actions = accessible->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             QStringList{ sequence.toString() });
    // The shortcut never presses the key a second time.
    QTRY_VERIFY(!button->isDown());
    QCOMPARE(typed.display(), clicked.display());
}

// The mouse resting on a key shows what the key does and its keyboard key.
void TestCalculator::key_tooltip_names_its_keyboard_key_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");

    QTest::newRow("x²") << "x²"
                        << "Квадрат — Q";
    QTest::newRow("²√x") << "²√x"
                         << "Квадратный корень — @";
    QTest::newRow("⁺/₋") << "⁺/₋"
                         << "Сменить знак — F9";
    QTest::newRow("=") << "="
                       << "Равно — Enter";
    QTest::newRow("C") << "C"
                       << "Очистить — Esc, Delete";
    QTest::newRow("⌫") << "⌫"
                       << "Стереть — Backspace";
    QTest::newRow("5") << "5"
                       << "Пять — 5";
    QTest::newRow("×") << "×"
                       << "Умножить — *";
    QTest::newRow("÷") << "÷"
                       << "Разделить — /";
}

void TestCalculator::key_tooltip_names_its_keyboard_key()
{
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);

    Calculator calculator;
    QPushButton *key = calculator.key(caption);
    QToolTip::hideText();
    const QPoint centre = key->rect().center();
    QHelpEvent rest(QEvent::ToolTip, centre, key->mapToGlobal(centre));
    QApplication::sendEvent(key, &rest);
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tooltip);
    QToolTip::hideText();
    // Not the key's tool tip, which screen readers would read as its description.
    QCOMPARE(key->toolTip(), QString());
}

// The arrow keys move to the neighbouring key on the grid, over its empty row; at the
// grid's edge the focus stays. Tab keeps the keys' order of creation. So too while Caps
// Lock is on where it switches the layout, which X11 reports as the group switch.
void TestCalculator::arrow_keys_follow_the_grid_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("to");

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers group_switch(Qt::GroupSwitchModifier);
    QTest::newRow("Down from 5") << "5" << int(Qt::Key_Down) << none << "8";
    QTest::newRow("Right from 5") << "5" << int(Qt::Key_Right) << none << "6";
    QTest::newRow("Left from 5") << "5" << int(Qt::Key_Left) << none << "4";
    QTest::newRow("Up from 5") << "5" << int(Qt::Key_Up) << none << "2";
    QTest::newRow("Up from 8, over the empty row") << "8" << int(Qt::Key_Up) << none << "5";
    QTest::newRow("Down from =, at the edge") << "=" << int(Qt::Key_Down) << none << "=";
    QTest::newRow("Left from x², at the edge") << "x²" << int(Qt::Key_Left) << none << "x²";
    QTest::newRow("Up from C, at the edge") << "C" << int(Qt::Key_Up) << none << "C";
    QTest::newRow("Tab from 5") << "5" << int(Qt::Key_Tab) << none << "+";
    QTest::newRow("Right from 5, group switch") << "5" << int(Qt::Key_Right) << group_switch << "6";
    QTest::newRow("Up from 8, group switch") << "8" << int(Qt::Key_Up) << group_switch << "5";
}

void TestCalculator::arrow_keys_follow_the_grid()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, to);

    Calculator calculator;
    calculator.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&calculator.window));
    calculator.key(from)->setFocus();
    QTest::keyClick(calculator.key(from), Qt::Key(key), modifiers);
    QCOMPARE(QApplication::focusWidget(), calculator.key(to));
    QCOMPARE(calculator.display(), "0");
}

// Wherever the focus is, Ctrl+C and Ctrl+Insert copy the display, Ctrl+V and
// Shift+Insert type the clipboard: what was copied pastes back after C as the same
// display, in every shape it takes.
void TestCalculator::copy_and_paste_from_anywhere_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("on_display");
    QTest::addColumn<QKeyCombination>("copy");
    QTest::addColumn<QKeyCombination>("paste");

    const QKeyCombination ctrl_c(Qt::ControlModifier, Qt::Key_C);
    const QKeyCombination ctrl_v(Qt::ControlModifier, Qt::Key_V);
    const QKeyCombination ctrl_insert(Qt::ControlModifier, Qt::Key_Insert);
    const QKeyCombination shift_insert(Qt::ShiftModifier, Qt::Key_Insert);
    QTest::newRow("integer") << "2 × × 1 0 =" << false << ctrl_c << ctrl_v;
    QTest::newRow("real") << "1 ÷ 3 =" << false << ctrl_insert << shift_insert;
    QTest::newRow("exponent form") << "2 × × 1 0 0 =" << true << ctrl_c << ctrl_v;
    QTest::newRow("negative") << "0 - 2 × × 6 4 =" << true << ctrl_insert << shift_insert;
    // While Caps Lock is on where it switches the layout, as X11 reports it.
    QTest::newRow("group switch") << "2 × × 1 0 =" << false
                                  << QKeyCombination(Qt::ControlModifier | Qt::GroupSwitchModifier,
                                                     Qt::Key_C)
                                  << QKeyCombination(Qt::ControlModifier | Qt::GroupSwitchModifier,
                                                     Qt::Key_V);
}

void TestCalculator::copy_and_paste_from_anywhere()
{
    QFETCH(QString, keys);
    QFETCH(bool, on_display);
    QFETCH(QKeyCombination, copy);
    QFETCH(QKeyCombination, paste);

    Calculator calculator;
    calculator.press(keys);
    const QString shown = calculator.display();
    QWidget *focused =
            on_display ? static_cast<QWidget *>(calculator.label()) : calculator.key("7");
    focused->setFocus();
    QApplication::clipboard()->setText("earlier");
    QTest::keyClick(focused, copy.key(), copy.keyboardModifiers());
    QCOMPARE(QApplication::clipboard()->text(), shown);

    QTest::keyClick(focused, Qt::Key_Escape);
    QCOMPARE(calculator.display(), QString());
    QTest::keyClick(focused, paste.key(), paste.keyboardModifiers());
    QCOMPARE(calculator.display(), shown);
    QCOMPARE(calculator.window.entry(), shown);
}

// A paste that cannot be typed whole changes nothing; the display says why for a
// moment.
void TestCalculator::refused_paste_says_why()
{
    Calculator calculator;
    calculator.press("1 2");
    DisplayLabel *display = window_driver::display(calculator.window);
    QApplication::clipboard()->setText("3 + x");
    QTest::keyClick(calculator.key("5"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(calculator.display(), "12");
    QCOMPARE(display->note(), text_of(Refusal::no_key_for_character, u"x"));
    QTRY_COMPARE(display->note(), QString());

    QApplication::clipboard()->setText(QString(17, u'9'));
    QTest::keyClick(calculator.key("5"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(calculator.display(), "12");
    QCOMPARE(display->note(), text_of(Refusal::paste_too_long));
    // The next key that is typed takes the note away.
    QTest::keyClick(calculator.key("5"), Qt::Key_3);
    QCOMPARE(calculator.display(), "123");
    QCOMPARE(display->note(), QString());
}

// The note names the whole character that no key types, and, where the note would
// show nothing that can be seen (a mark without a glyph of its own, a character that
// the note's font cannot draw), its code too.
void TestCalculator::refused_character_is_named_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("character");
    QTest::addColumn<CharacterSight>("sight");

    QTest::newRow("letter") << "5x"
                            << "x" << CharacterSight::seen;
    QTest::newRow("Cyrillic letter") << "5 руб"
                                     << "р" << CharacterSight::seen;
    QTest::newRow("control character") << u"5\u0001"_qs << u"\u0001"_qs << CharacterSight::unseen;
    QTest::newRow("direction override") << u"\u202E12"_qs << u"\u202E"_qs << CharacterSight::unseen;
    QTest::newRow("combining accent") << u"5\u0301"_qs << u"\u0301"_qs << CharacterSight::unseen;
    QTest::newRow("private use, beyond 16 bits")
            << u"5\U000F0000"_qs << u"\U000F0000"_qs << CharacterSight::unseen;
    QTest::newRow("full-width digit") << "1e+１"
                                      << "１" << CharacterSight::unseen;
}

void TestCalculator::refused_character_is_named()
{
    QFETCH(QString, pasted);
    QFETCH(QString, character);
    QFETCH(CharacterSight, sight);

    if (character == u"１" && QFontMetrics(QGuiApplication::font()).inFontUcs4(U'１'))
        QSKIP("The application's font draws full-width digits");
    Calculator calculator;
    const QString shown = calculator.display();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(calculator.key("5"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(calculator.display(), shown);
    QCOMPARE(window_driver::display(calculator.window)->note(),
             text_of(Refusal::no_key_for_character, character, sight));
}

// «Вставить» types the clipboard's text, and is disabled when it holds none.
void TestCalculator::paste_item_needs_text_on_the_clipboard()
{
    for (const QString &clipboard : { QString(), QString("7×6") }) {
        Calculator calculator;
        // Emptied, X11's clipboard has no owner; an empty text would still be a text.
        if (clipboard.isEmpty())
            QApplication::clipboard()->clear();
        else
            QApplication::clipboard()->setText(clipboard);
        QMenu *menu = calculator.right_click_display();
        QVERIFY(menu);
        QAction *paste = item(*menu, Phrase::paste);
        QVERIFY(paste);
        // On X11 the clipboard's owner, this test, answers once the events run.
        QTRY_COMPARE(paste->isEnabled(), !clipboard.isEmpty());
        if (paste->isEnabled())
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
        menu->close();
        QTRY_COMPARE(calculator.display(), clipboard.isEmpty() ? QString("0") : clipboard);
    }
}

// On X11, a middle click on the display types the selection, as in a text field.
void TestCalculator::middle_click_pastes_the_selection()
{
    QClipboard *clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection())
        QSKIP("This platform has no selection for a middle click to paste");
    Calculator calculator;
    calculator.press("1 +");
    clipboard->setText("41", QClipboard::Selection);
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), "41");
    QTest::mouseClick(calculator.label(), Qt::MiddleButton);
    // The text comes once its owner, this test's own clipboard, gives it.
    QTRY_COMPARE(calculator.display(), "1+41");
}

// A long text is read in many pieces (on X11, 64 KiB each, and above 16 MB in the
// owner's steps), all of which count: spaces are skipped wherever they end, and what
// follows them is typed or refused as a short text would be.
void TestCalculator::long_clipboard_is_read_whole_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("note");

    const QString pieces(200'000, u' ');
    const QString steps(20'000'000, u' ');
    QTest::newRow("spaces in pieces, then a digit") << pieces + "7"
                                                    << "7" << QString();
    QTest::newRow("spaces in pieces, then 17 digits") << pieces + "12345678901234567"
                                                      << "0" << text_of(Refusal::paste_too_long);
    QTest::newRow("spaces in steps, then a digit") << steps + "7"
                                                   << "7" << QString();
}

void TestCalculator::long_clipboard_is_read_whole()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, display);
    QFETCH(QString, note);

    Calculator calculator;
    QApplication::clipboard()->setText(clipboard);
    const DisplayLabel *label = window_driver::display(calculator.window);
    QTest::keyClick(calculator.key("5"), Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(calculator.display(), display);
    QTRY_COMPARE(label->note(), note);
}

// A key that the full display drops leaves its text and style as they were, and shows
// a short note on it for a moment, which a sighted user sees.
void TestCalculator::refused_key_shows_at_the_display()
{
    Calculator calculator;
    calculator.press("2 × × 6 4 =");
    QLabel *label = calculator.label();
    const QString text = label->text();
    const QString style_sheet = label->styleSheet();
    const QImage before = label->grab().toImage();

    QTest::keyClick(calculator.key("5"), Qt::Key_1);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->styleSheet(), style_sheet);
    const QImage refused = label->grab().toImage();
    QVERIFY2(refused != before, "the display looks as before");
    // The note covers the display's top, not the text in its middle.
    const int middle = before.height() / 2;
    for (int x = 0; x < before.width(); ++x)
        QCOMPARE(refused.pixel(x, middle), before.pixel(x, middle));
    // A box in the display's top right corner, in the room of the focus frame, as high
    // and as wide as the note in the window's font with a margin: dark, under white letters.
    QRect box;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (refused.pixel(x, y) != before.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    const QSize note = QFontMetrics(QApplication::font())
                               .size(Qt::TextSingleLine, text_of(Refusal::display_full));
    const QString where = QString("a note of %1×%2 in a box %3×%4 at %5,%6 on %7×%8")
                                  .arg(note.width())
                                  .arg(note.height())
                                  .arg(box.width())
                                  .arg(box.height())
                                  .arg(box.x())
                                  .arg(box.y())
                                  .arg(before.width())
                                  .arg(before.height());
    QVERIFY2(box.top() <= 4 && box.right() >= before.width() - 5, qPrintable(where));
    QVERIFY2(box.width() > note.width() && box.width() <= note.width() + 12, qPrintable(where));
    QVERIFY2(box.height() > note.height() && box.height() <= note.height() + 12, qPrintable(where));
    QVERIFY2(contrast::ratio(refused.pixel(box.topLeft()), QColor(Qt::white).rgb()) >= 7,
             qPrintable(where));
    QTRY_COMPARE(label->grab().toImage(), before);
}

// A key clicked with the mouse looks pressed only while the button holds it; a typed
// key looks pressed at once, for long enough to be seen (past 60 ms), and is released
// well before 260 ms.
void TestCalculator::typed_key_looks_pressed_for_a_moment()
{
    Calculator calculator;
    const auto pressed = [&calculator] {
        QStringList down;
        for (const QPushButton *key : window_driver::keys(calculator.window)) {
            if (key->isDown())
                down << key->text();
        }
        return down;
    };
    calculator.press("1");
    QCOMPARE(pressed(), QStringList());

    QElapsedTimer since_typed;
    since_typed.start();
    QTest::keyClick(calculator.key("1"), Qt::Key_5);
    QCOMPARE(pressed(), QStringList{ "5" });
    // The moment, counted from the key: the time left on the key's release.
    const auto *release = calculator.key("5")->findChild<QTimer *>();
    QVERIFY(release != nullptr && release->isActive());
    const qint64 released_after = since_typed.elapsed() + release->remainingTime();
    QVERIFY2(released_after > 60, qPrintable(QString("released after %1 ms").arg(released_after)));
    QVERIFY2(release->interval() < 260,
             qPrintable(QString("looks pressed for %1 ms").arg(release->interval())));
    QTRY_COMPARE(pressed(), QStringList());
}

// A result key that fails shows its message as before, and its reason in the note along
// the display's top until a key changes the display. (That a screen reader hears both at
// once, the screen-reader checks hear: headless, Qt tells no accessibility events.)
void TestCalculator::failure_says_why_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason");
    const auto fails = [](const char *name, const QString &keys, FailureReason reason,
                          const QString &part = {}) {
        QTest::newRow(name) << keys << error << text_of(reason, part);
    };
    fails("nothing to compute", "=", FailureReason::nothing_to_compute);
    fails("bracket never closed", "( 1 + 2 =", FailureReason::unclosed_bracket);
    fails("bracket never opened", "1 ) + 2 =", FailureReason::unopened_bracket);
    fails("empty brackets", "1 + ( ) =", FailureReason::empty_brackets);
    fails("nothing after +", "5 + × 3 =", FailureReason::missing_operand, "+");
    fails("nothing after ××", "2 × × =", FailureReason::missing_operand, "××");
    fails("nothing before ÷", "÷ 5 =", FailureReason::missing_left_operand, "÷");
    fails("two points", "1 . 2 . 3 =", FailureReason::extra_point);
    fails("point without digits", "1 + . =", FailureReason::lone_point);
    fails("exponent cut by ⌫", "1 0 . 0 × × 1 6 = ⌫ ⌫ =", FailureReason::cut_exponent);
    fails("leading zero", "0 5 + 1 =", FailureReason::leading_zero);
    fails("number after a bracket", "( 2 ) 3 =", FailureReason::missing_operator, "3");
    fails("bracket after a bracket", "( 2 ) ( 3 ) =", FailureReason::call_of_non_function, "(");
    fails("unknown name typed on after infinity",
          "1 0 . 0 × × 3 0 8 × 1 0 = 5 =", FailureReason::unknown_name, "inf5");
    fails("infinity squared", "1 0 . 0 × × 3 0 8 × 1 0 = x²", FailureReason::not_finite, "inf");
    fails("root of a negative number", "⁺/₋ 4 ²√x", FailureReason::negative_square_root);
    fails("integer beyond the bound", "9 × × 9 × × 9 =", FailureReason::integer_too_large);
    fails("power under a memory cap",
          "( 9 × × 9 9 9 ) × × 9 9 9 9 9 =", FailureReason::integer_too_large);
    fails("integer too large for a real",
          "1 . 5 × 1 0 × × 4 0 0 =", FailureReason::too_large_for_real);
    fails("real power too large", "1 0 . 0 × × 4 0 0 =", FailureReason::real_power_too_large);
    fails("fractional power of a negative real",
          "( - 8 . 0 ) × × 0 . 5 =", FailureReason::power_not_real);
    fails("% without a sign", "5 0 %", FailureReason::percent_without_sign);
    fails("% on a piece that ends in ×", "2 × + 1 0 %",
          FailureReason::percent_piece_ends_in_operator, "×");
    QTest::newRow("division by zero")
            << "1 ÷ 0 =" << division_by_zero << text_of(FailureReason::division_by_zero);
    QTest::newRow("zero to a negative power")
            << "0 × × - 1 =" << division_by_zero << text_of(FailureReason::zero_to_negative_power);
}

void TestCalculator::failure_says_why()
{
    QFETCH(QString, keys);
    QFETCH(QString, message);
    QFETCH(QString, reason);

    Calculator calculator;
    DisplayLabel *display = window_driver::display(calculator.window);
    calculator.press(keys);

    QCOMPARE(calculator.display(), message);
    QCOMPARE(readme::points_of(*display), readme::points_for(message));
    QVERIFY(readme::written_in_white(*display));
    QCOMPARE(display->note(), reason);

    // The next key changes the display, and takes the note away.
    calculator.press("7");
    QCOMPARE(display->note(), QString());
}

// The reason stays longer than a refusal's note, which goes after a moment.
void TestCalculator::failure_note_outlasts_a_refusal()
{
    Calculator calculator;
    DisplayLabel *display = window_driver::display(calculator.window);
    calculator.press("( 1 =");
    const QString reason = text_of(FailureReason::unclosed_bracket);
    QCOMPARE(display->note(), reason);
    // Past the moment a refusal's note is shown for; waiting longer cannot make this fail.
    QTest::qWait(2500);
    QCOMPARE(display->note(), reason);
}

// Wherever the focus is, Ctrl+Z takes back the last key, whole: a fitted result comes
// back with its look and its whole value; Ctrl+Shift+Z and Ctrl+Y take the key again,
// and a key pressed after an undo leaves nothing to redo. So too while Caps Lock is on
// where it switches the layout, which X11 reports as the group switch with every key.
void TestCalculator::undo_and_redo_from_the_keyboard_data()
{
    QTest::addColumn<bool>("on_display");
    QTest::addColumn<QKeyCombination>("redo");
    QTest::addColumn<Qt::KeyboardModifiers>("also_held");

    const QKeyCombination ctrl_shift_z(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    const QKeyCombination ctrl_y(Qt::ControlModifier, Qt::Key_Y);
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers group_switch(Qt::GroupSwitchModifier);
    QTest::newRow("on a key, Ctrl+Shift+Z") << false << ctrl_shift_z << none;
    QTest::newRow("on a key, Ctrl+Y") << false << ctrl_y << none;
    QTest::newRow("on the display, Ctrl+Shift+Z") << true << ctrl_shift_z << none;
    QTest::newRow("on the display, Ctrl+Y") << true << ctrl_y << none;
    QTest::newRow("on a key, Ctrl+Shift+Z, group switch") << false << ctrl_shift_z << group_switch;
    QTest::newRow("on the display, Ctrl+Y, group switch") << true << ctrl_y << group_switch;
}

void TestCalculator::undo_and_redo_from_the_keyboard()
{
    QFETCH(bool, on_display);
    QFETCH(QKeyCombination, redo);
    QFETCH(Qt::KeyboardModifiers, also_held);
    const Qt::KeyboardModifiers undo_modifiers = Qt::ControlModifier | also_held;
    const Qt::KeyboardModifiers redo_modifiers = redo.keyboardModifiers() | also_held;

    Calculator calculator;
    calculator.press("2 × × 1 0 0 =");
    const QString result = calculator.display();
    const QString result_look = calculator.label()->styleSheet();
    calculator.press("C");
    QWidget *focused =
            on_display ? static_cast<QWidget *>(calculator.label()) : calculator.key("7");
    focused->setFocus();

    QTest::keyClick(focused, Qt::Key_Z, undo_modifiers);
    QCOMPARE(calculator.display(), result);
    QCOMPARE(calculator.label()->styleSheet(), result_look);
    QCOMPARE(calculator.window.entry(), result);
    QCOMPARE(calculator.tooltip(), "1267650600228229401496703205376");

    QTest::keyClick(focused, redo.key(), redo_modifiers);
    QCOMPARE(calculator.display(), QString());
    QCOMPARE(calculator.tooltip(), QString());

    QTest::keyClick(focused, Qt::Key_Z, undo_modifiers);
    QTest::keyClick(focused, Qt::Key_Z, undo_modifiers);
    QCOMPARE(calculator.display(), "2××100");
    calculator.press("5");
    QTest::keyClick(focused, redo.key(), redo_modifiers);
    QCOMPARE(calculator.display(), "2××1005");
}

// After a result key failed, the expression comes back with the caret where it failed.
void TestCalculator::undo_brings_back_a_failed_expression()
{
    Calculator calculator;
    calculator.press("( 1 + 2 =");
    QCOMPARE(calculator.display(), error);
    QTest::keyClick(calculator.key("7"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(calculator.display(), "(1+2");
    const DisplayLabel *display = window_driver::display(calculator.window);
    QCOMPARE(display->anchor(), 4);
    QCOMPARE(display->caret(), 4);
}

// The display's menu offers «Отменить» and «Повторить» with their shortcuts, each
// disabled while there is nothing to take back or forward.
void TestCalculator::undo_and_redo_in_the_display_menu()
{
    Calculator calculator;
    const auto choose = [&calculator](Phrase phrase, bool undo_offered, bool redo_offered) {
        QMenu *menu = calculator.right_click_display();
        QVERIFY(menu);
        QAction *undo = item(*menu, Phrase::undo);
        QAction *redo = item(*menu, Phrase::redo);
        QVERIFY(undo);
        QVERIFY(redo);
        QCOMPARE(undo->shortcut(), QKeySequence("Ctrl+Z"));
        QCOMPARE(redo->shortcut(), QKeySequence("Ctrl+Shift+Z"));
        QCOMPARE(undo->isEnabled(), undo_offered);
        QCOMPARE(redo->isEnabled(), redo_offered);
        QAction *chosen = phrase == Phrase::undo ? undo : redo;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        menu->close();
    };
    choose(Phrase::undo, false, false);
    QCOMPARE(calculator.display(), "0");
    calculator.press("5");
    choose(Phrase::redo, true, false);
    QCOMPARE(calculator.display(), "5");
    choose(Phrase::undo, true, false);
    QCOMPARE(calculator.display(), "0");
    choose(Phrase::redo, false, true);
    QCOMPARE(calculator.display(), "5");
}

void TestCalculator::closing_the_window_ends_the_event_loop()
{
    Calculator calculator;
    // Closed while the compositor still owes it a frame, a window of Qt 6.4's Wayland
    // client now and then takes the process down (a frame's callback freed by one thread
    // as another hands it on). A user closes a window shown a while: this one closes once
    // the update it asks for comes, which Wayland's next frame brings.
    QWindow *shown = calculator.window.windowHandle();
    const EventSeen update(shown, QEvent::UpdateRequest);
    shown->requestUpdate();
    QTRY_VERIFY(update.seen());
    QTimer::singleShot(0, &calculator.window, &QWidget::close);
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(TestCalculator)
#include "tst_calculator.moc"
