// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator.h"
#include "key_style.h"
#include "message.h"
#include "readme_promises.h"
#include "window_driver.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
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

namespace {

using readme::division_by_zero;
using readme::error;

// A fresh calculator on screen, driven by mouse clicks on its keys.
class Calculator
{
public:
    Calculator()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QPushButton *key(const QString &caption) const { return window_driver::key(window, caption); }

    // Clicks the keys whose captions are given, separated by spaces.
    void press(const QString &captions)
    {
        for (const QString &caption : captions.split(u' ', Qt::SkipEmptyParts)) {
            QPushButton *pressed = key(caption);
            QVERIFY2(pressed, qPrintable("no key " + caption));
            QTest::mouseClick(pressed, Qt::LeftButton);
        }
    }

    QString display() const { return label()->text(); }
    QLabel *label() const { return window_driver::display(window); }

    MainWindow window;
};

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

// Relative luminance of a colour, as contrast ratios are reckoned.
double luminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour))
            + 0.0722 * linear(qBlue(colour));
}

double contrast(QRgb one, QRgb other)
{
    const double first = luminance(one);
    const double second = luminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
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
    PaletteNotingStyle(const QString &style, QSet<qint64> &palettes)
        : QProxyStyle(style), palettes(palettes)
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

} // namespace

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
    void closing_the_window_ends_the_event_loop();
};

void TestCalculator::start_up()
{
    Calculator calculator;
    QCOMPARE(calculator.window.windowTitle(), QString::fromUtf8("Калькулятор"));
    QCOMPARE(calculator.display(), "0");
    QCOMPARE(readme::points_of(*calculator.label()), 60);
    QVERIFY(readme::written_in_white(*calculator.label()));
    QCOMPARE(window_driver::keys(calculator.window).size(), 24);
}

// A dark desktop's text colour is near-white, like the keys' faces; the captions
// stay as a light desktop has them: black on white, and white on the hovered key's
// orange. The pixel that stands out most from the face is the caption's colour.
void TestCalculator::captions_stand_out_from_the_faces_data()
{
    QTest::addColumn<QPalette>("desktop");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("caption");

    // Derived from a dark button colour, the palette's text is white.
    const QPalette dark(QColor(0x35, 0x35, 0x35));
    const QPalette light = QApplication::palette();
    const QColor orange(0xF3, 0x9C, 0x12);
    QTest::newRow("dark desktop") << dark << false << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("dark desktop, hovered") << dark << true << orange << QColor(Qt::white);
    QTest::newRow("light desktop") << light << false << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("light desktop, hovered") << light << true << orange << QColor(Qt::white);
}

void TestCalculator::captions_stand_out_from_the_faces()
{
    QFETCH(QPalette, desktop);
    QFETCH(bool, hovered);
    QFETCH(QColor, face);
    QFETCH(QColor, caption);

    const QPalette previous = QApplication::palette();
    QApplication::setPalette(desktop);
    Calculator calculator;
    QPushButton *five = calculator.key("5");
    QTest::mouseMove(hovered ? static_cast<QWidget *>(five) : calculator.label());
    const QImage key = five->grab().toImage();
    QApplication::setPalette(previous);

    // Left of the caption, inside the padding.
    const QColor drawn_face = key.pixel(key.width() / 8, key.height() / 2);
    QVERIFY2(shaded_from(drawn_face, face),
             qPrintable(QString("the face is %1, not of %2").arg(drawn_face.name(), face.name())));

    // The caption's band, each row against the face at its left, inside the padding.
    QRgb boldest = 0;
    double strongest = 0;
    for (int y = key.height() / 4; y < key.height() * 3 / 4; ++y) {
        const QRgb face = key.pixel(key.width() / 8, y);
        for (int x = key.width() / 8; x < key.width() * 7 / 8; ++x) {
            const double ratio = contrast(face, key.pixel(x, y));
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
    QTest::newRow("compiled in")
            << false << QList<QSize>({ { 16, 16 }, { 32, 32 }, { 48, 48 }, { 256, 256 } });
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

    QTest::newRow("eight characters, large") << "1 2 3 4 5 6 7 8" << "12345678";
    QTest::newRow("nine characters, medium") << "1 2 3 4 5 6 7 8 9" << "123456789";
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

    QTest::newRow("point") << "2 ÷ 3 =" << "0.66666666666666" << "0.66666666666666";
    QTest::newRow("exponent") << "2 × × 6 4 =" << "1.8446744074e+19" << "1.8446744074e+19";
    QTest::newRow("sign") << "5 ⁺/₋" << "-5" << "-5";
    QTest::newRow("blank display") << "5 C" << "" << "earlier";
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

// «Копировать» copies what the display shows; after a result fitted to the display,
// «Копировать всё число» copies the whole value.
void TestCalculator::display_is_copied_from_its_menu_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("select_first_digit");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("clipboard");

    const QString copy = QString::fromUtf8("Копировать");
    const QString copy_whole = QString::fromUtf8("Копировать всё число");
    const QStringList fitted{ copy, copy_whole };
    QTest::newRow("selection") << "2 × × 6 4 =" << true << fitted << copy << true << "1";
    QTest::newRow("nothing selected")
            << "2 × × 6 4 =" << false << fitted << copy << true << "1.8446744074e+19";
    QTest::newRow("whole value") << "2 × × 6 4 =" << true << fitted << copy_whole << true
                                 << "18446744073709551616";
    QTest::newRow("whole real") << "0 . 1 + 0 . 2 =" << false << fitted << copy_whole << true
                                << "0.30000000000000004";
    QTest::newRow("a million digits") << "1 0 × × 9 9 9 9 9 9 =" << false << fitted << copy_whole
                                      << true << "1" + QString(999999, u'0');
    QTest::newRow("result that fits") << "2 × × 1 0 =" << false << QStringList(copy) << copy
                                      << true << "1024";
    QTest::newRow("fitted result edited") << "2 × × 6 4 = ⌫" << false << QStringList(copy)
                                          << copy << true << "1.8446744074e+1";
    QTest::newRow("blank display keeps the clipboard")
            << "5 C" << false << QStringList(copy) << copy << false << "earlier";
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

    const QPoint centre = calculator.label()->rect().center();
    QContextMenuEvent right_click(QContextMenuEvent::Mouse, centre,
                                  calculator.label()->mapToGlobal(centre));
    QApplication::sendEvent(calculator.label(), &right_click);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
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
void TestCalculator::fitted_result_shows_its_whole_value_in_a_tooltip_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("tooltip");

    QTest::newRow("integer") << "2 × × 1 0 0 =" << "1267650600228229401496703205376";
    QTest::newRow("real") << "1 ÷ 3 =" << "0.3333333333333333";
    QTest::newRow("a million digits")
            << "1 0 × × 9 9 9 9 9 9 ="
            << "1" + QString(39, u'0') + u'…' + u'\n' + digit_count_text(1000000);
    QTest::newRow("result that fits") << "2 × × 1 0 =" << "";
    QTest::newRow("fitted result edited") << "2 × × 1 0 0 = ⌫" << "";
}

void TestCalculator::fitted_result_shows_its_whole_value_in_a_tooltip()
{
    QFETCH(QString, keys);
    QFETCH(QString, tooltip);

    Calculator calculator;
    calculator.press(keys);
    QToolTip::hideText();
    QLabel *label = calculator.label();
    const QPoint centre = label->rect().center();
    QHelpEvent rest(QEvent::ToolTip, centre, label->mapToGlobal(centre));
    QApplication::sendEvent(label, &rest);
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tooltip);

    const QAccessibleInterface *display = QAccessible::queryAccessibleInterface(label);
    QVERIFY(display);
    QCOMPARE(display->text(QAccessible::Description), QString());
}

// The window opens on the first key; Shift+Tab from there reaches the display, whose
// text Ctrl+C copies as the menu does, and whose menu the menu key and Shift+F10 open.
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

    for (const QKeyCombination key : { QKeyCombination(Qt::Key_Menu),
                                       QKeyCombination(Qt::ShiftModifier, Qt::Key_F10) }) {
        QTest::keyClick(display, key.key(), key.keyboardModifiers());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->actions().first()->text(), QString::fromUtf8("Копировать"));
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

void TestCalculator::closing_the_window_ends_the_event_loop()
{
    Calculator calculator;
    QTimer::singleShot(0, &calculator.window, &QWidget::close);
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(TestCalculator)
#include "tst_calculator.moc"
