// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator.h"
#include "contrast.h"
#include "window_driver.h"
#include "ui_design_calculator.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <cstdlib>

// Run under each desktop style in QT_STYLE_OVERRIDE: the window is drawn as under
// Fusion, the style it was designed in, whatever style the desktop asks for; only
// the display's menu follows the desktop.
namespace {

const QString designed_style = QStringLiteral("Fusion");

// The same drawing code gives the same pixels; this much leaves room for a
// different antialiasing of a glyph's edge without passing a wrong colour.
constexpr int channel_tolerance = 24;

// Where the pictures of a failed comparison are left, beside the test's build.
const QString pictures_folder = QStringLiteral("designed_look");

using window_driver::display;
using window_driver::key;

// What is done after the keys are clicked, before the window is pictured.
enum class Then { nothing, point_at_five, press_tab, double_click_display };

// A fresh window after the keys given (separated by spaces) are clicked and what is
// done then, as the application's current style draws it.
void picture_window(const QString &keys, Then then, QImage *picture)
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window_driver::press(window, keys);
    // From the display, so that a pointer already where the five now is enters it too.
    QTest::mouseMove(display(window));
    switch (then) {
    case Then::nothing:
        break;
    case Then::point_at_five:
        QTest::mouseMove(key(window, "5"));
        break;
    case Then::press_tab:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        break;
    case Then::double_click_display:
        QTest::mouseDClick(display(window), Qt::LeftButton);
        break;
    }
    *picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool alike(QRgb one, QRgb other)
{
    return std::abs(qRed(one) - qRed(other)) <= channel_tolerance
            && std::abs(qGreen(one) - qGreen(other)) <= channel_tolerance
            && std::abs(qBlue(one) - qBlue(other)) <= channel_tolerance;
}

qsizetype differing_pixels(const QImage &one, const QImage &other)
{
    qsizetype count = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x)
            count += alike(one.pixel(x, y), other.pixel(x, y)) ? 0 : 1;
    }
    return count;
}

// Leaves both pictures where a person can look at them, and says where.
QString leave_for_inspection(const QImage &desktop, const QImage &designed)
{
    const QString name = QString("%1-%2").arg(QApplication::style()->name(),
                                              QString(QTest::currentDataTag()).replace(' ', '-'));
    QDir().mkpath(pictures_folder);
    const QDir folder(pictures_folder);
    desktop.save(folder.filePath(name + ".png"));
    designed.save(folder.filePath(name + "-as-designed.png"));
    return folder.absoluteFilePath(name + "{,-as-designed}.png");
}

// The application in the style and colours the window was designed in, for as
// long as this lives; then back in the desktop's.
class InDesignedStyle
{
public:
    InDesignedStyle()
        : desktop_style(QApplication::style()->name()), desktop_palette(QApplication::palette())
    {
        QApplication::setStyle(designed_style);
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
    ~InDesignedStyle()
    {
        QApplication::setStyle(desktop_style);
        QApplication::setPalette(desktop_palette);
    }
    InDesignedStyle(const InDesignedStyle &) = delete;
    InDesignedStyle &operator=(const InDesignedStyle &) = delete;

private:
    const QString desktop_style;
    const QPalette desktop_palette;
};

// Both pictures the same, pixel for pixel within the tolerance; `expected` names
// what the picture should look like.
void compare_pictures(const QImage &shown, const QImage &expected, const QString &what)
{
    QCOMPARE(shown.size(), expected.size());
    const qsizetype differing = differing_pixels(shown, expected);
    QVERIFY2(differing == 0,
             qPrintable(QString("%1 of %2 pixels differ from %3: %4")
                                .arg(differing)
                                .arg(shown.width() * shown.height())
                                .arg(what, leave_for_inspection(shown, expected))));
}

// The focus frame's width and its weakest contrast, at the middle of one edge of a
// widget: the run of pixels from the edge inwards that stand out from both the colour
// outside the edge and the colour inside the frame, by at least 3 : 1.
struct Frame
{
    int width = 0;
    double against_outside = 0;
    double against_inside = 0;
};

// Along `step` (one pixel inwards) from `edge`, the first pixel of the widget.
Frame frame_at(const QImage &picture, QPoint edge, QPoint step)
{
    constexpr int deepest = 8;
    const QRgb outside = picture.pixel(edge - 2 * step);
    const QRgb inside = picture.pixel(edge + (deepest + 2) * step);
    Frame frame{ 0, 21, 21 };
    for (QPoint at = edge; frame.width < deepest; at += step) {
        const double from_outside = contrast::ratio(picture.pixel(at), outside);
        const double from_inside = contrast::ratio(picture.pixel(at), inside);
        if (from_outside < 3 || from_inside < 3)
            break;
        ++frame.width;
        frame.against_outside = std::min(frame.against_outside, from_outside);
        frame.against_inside = std::min(frame.against_inside, from_inside);
    }
    return frame;
}

} // namespace

Q_DECLARE_METATYPE(Then)

class TestDesignedLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void window_looks_as_designed_data();
    void window_looks_as_designed();
    void window_is_drawn_as_its_form_in_fusion();
    void rows_stay_put_when_the_display_changes_its_font();
    void display_menu_follows_the_desktop();
    void focus_shows_after_keyboard_use_data();
    void focus_shows_after_keyboard_use();
};

// A style that is not installed would leave the test comparing Fusion with itself.
void TestDesignedLook::initTestCase()
{
    const QString desktop_style = QApplication::style()->name();
    const QString asked = qEnvironmentVariable("QT_STYLE_OVERRIDE");
    if (!asked.isEmpty())
        QCOMPARE(desktop_style, asked.toLower());
}

// Faces, captions, the hovered key's orange, the focus frame after Tab, the
// selection, and where the display and each row sit at each size of the display.
void TestDesignedLook::window_looks_as_designed_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Then>("then");

    QTest::newRow("at start") << "" << Then::nothing;
    QTest::newRow("key under the pointer") << "" << Then::point_at_five;
    QTest::newRow("focus after Tab") << "" << Then::press_tab;
    QTest::newRow("medium entry") << "1 2 3 4 5 6 7 8 9" << Then::nothing;
    QTest::newRow("message") << "1 ÷ 0 =" << Then::nothing;
    QTest::newRow("selected entry") << "1 2 3" << Then::double_click_display;
}

void TestDesignedLook::window_looks_as_designed()
{
    QFETCH(QString, keys);
    QFETCH(Then, then);

    QImage desktop;
    picture_window(keys, then, &desktop);
    if (QTest::currentTestFailed())
        return;

    QImage designed;
    {
        const InDesignedStyle designed_style_meanwhile;
        picture_window(keys, then, &designed);
    }
    if (QTest::currentTestFailed())
        return;
    compare_pictures(desktop, designed, "the designed look");
}

// The design is the form as Fusion draws it: the window, whatever style its keys
// are given, shows the same pixels as the form alone on a Fusion application.
void TestDesignedLook::window_is_drawn_as_its_form_in_fusion()
{
    const InDesignedStyle designed_style_meanwhile;
    QImage window_picture;
    picture_window("", Then::nothing, &window_picture);
    if (QTest::currentTestFailed())
        return;

    QMainWindow form_window;
    Ui_MainWindow form;
    form.setupUi(&form_window);
    form_window.show();
    QVERIFY(QTest::qWaitForWindowActive(&form_window));
    // As the window does, the form opens on its first key, with the pointer on the display.
    form.b5->setFocus();
    QTest::mouseMove(form.screen);
    const QImage form_picture = form_window.grab().toImage().convertToFormat(QImage::Format_RGB32);

    compare_pictures(window_picture, form_picture, "the form");
}

// A click aimed at a key must not land between rows because the display has
// just changed its font.
void TestDesignedLook::rows_stay_put_when_the_display_changes_its_font()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto keys_geometry = [&] {
        QList<QRect> geometry;
        for (const QPushButton *key : window_driver::keys(window))
            geometry << key->geometry();
        return geometry;
    };
    const QList<QRect> at_start = keys_geometry();

    // Up to the medium font, then a message.
    for (const QString &caption : QStringLiteral("1 2 3 4 5 6 7 8 9 ÷ 0 =").split(u' ')) {
        QTest::mouseClick(key(window, caption), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY2(keys_geometry() == at_start,
                 qPrintable(QString("the keys moved when the display showed ")
                            + display(window)->text()));
    }
}

// The menu is the desktop's, not the keys': drawn as the same menu on its own is.
void TestDesignedLook::display_menu_follows_the_desktop()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMenu *menu = window_driver::right_click(display(window));
    QVERIFY(menu);

    QMenu on_its_own;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            on_its_own.addSeparator();
            continue;
        }
        QAction *item = on_its_own.addAction(action->text());
        item->setShortcuts(action->shortcuts());
        item->setEnabled(action->isEnabled());
    }
    on_its_own.resize(menu->size());
    const QImage calculators = menu->grab().toImage();
    menu->close();
    QCOMPARE(calculators, on_its_own.grab().toImage());
}

// After keyboard use the focused key, hovered or not, has a frame at least 2 pixels
// wide that stands out 3 : 1 from the window's green around it and from the key's
// face, on each of its four edges; so does the focused display, from the green.
void TestDesignedLook::focus_shows_after_keyboard_use_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("hovered");

    QTest::newRow("key after Tab") << int(Qt::Key_Tab) << false;
    QTest::newRow("hovered key after Tab") << int(Qt::Key_Tab) << true;
    QTest::newRow("key after an arrow key") << int(Qt::Key_Down) << false;
    QTest::newRow("display after Shift+Tab") << int(Qt::Key_Backtab) << false;
}

void TestDesignedLook::focus_shows_after_keyboard_use()
{
    QFETCH(int, key);
    QFETCH(bool, hovered);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::mouseMove(display(window));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QWidget *focused = QApplication::focusWidget();
    if (hovered)
        QTest::mouseMove(focused);
    const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area(focused->mapTo(&window, QPoint()), focused->size());

    const struct
    {
        const char *name;
        QPoint edge;
        QPoint step;
    } edges[] = {
        { "left", { area.left(), area.center().y() }, { 1, 0 } },
        { "right", { area.right(), area.center().y() }, { -1, 0 } },
        { "top", { area.center().x(), area.top() }, { 0, 1 } },
        { "bottom", { area.center().x(), area.bottom() }, { 0, -1 } },
    };
    for (const auto &edge : edges) {
        const Frame frame = frame_at(picture, edge.edge, edge.step);
        qInfo("%s, %s edge: %d px, %.2f : 1 against the outside, %.2f : 1 against the inside",
              qPrintable(QApplication::style()->name()), edge.name, frame.width,
              frame.against_outside, frame.against_inside);
        QVERIFY2(frame.width >= 2,
                 qPrintable(QString("a frame of %1 px on the %2 edge")
                                    .arg(frame.width)
                                    .arg(edge.name)));
    }
}

QTEST_MAIN(TestDesignedLook)
#include "tst_designed_look.moc"
