// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator.h"
#include "display_style.h"
#include "message.h"
#include "ui_design_calculator.h"
#include "window_driver.h"

#include <QAccessible>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <algorithm>

Q_DECLARE_METATYPE(Keypad::Look)

namespace {

using Look = Keypad::Look;

// The keys as designed, in the order the form creates them, which is also the Tab
// order: object name, caption and grid cell.
struct DesignedKey
{
    const char *name;
    QString caption;
    int row;
    int column;
};

const DesignedKey designed_keys[] = {
    { "b5", "5", 3, 1 },
    { "bplus", "+", 5, 3 },
    { "bequal", "=", 6, 3 },
    { "b8", "8", 5, 1 },
    { "bdot", ".", 6, 2 },
    { "b9", "9", 5, 2 },
    { "bminus", QStringLiteral(u"\u002D"), 3, 3 },
    { "b1", "1", 2, 0 },
    { "bplus_minus", QStringLiteral(u"\u207A/\u208B"), 6, 0 },
    { "b7", "7", 5, 0 },
    { "b6", "6", 3, 2 },
    { "b0", "0", 6, 1 },
    { "b4", "4", 3, 0 },
    { "b3", "3", 2, 2 },
    { "b2", "2", 2, 1 },
    { "bmultiplication", QStringLiteral(u"\u00D7"), 2, 3 },
    { "bround_bracket1", "(", 1, 0 },
    { "bround_bracket2", ")", 1, 1 },
    { "bdivision", QStringLiteral(u"\u00F7"), 1, 3 },
    { "bbackspace", QStringLiteral(u"\u232B"), 0, 3 },
    { "bclear", QStringLiteral(u"\u0043"), 0, 2 },
    { "bpower", QStringLiteral(u"x\u00B2"), 0, 0 },
    { "bsqrt", QStringLiteral(u"\u00B2\u221Ax"), 0, 1 },
    { "bpercent", "%", 1, 2 },
};

// The display's style sheets as designed, written out code point for code point: the
// oracle that the window is held to. Compared with the code's own style_sheet_of, a
// changed font family, size or colour would pass unseen. A new look does not compile
// until it has its designed text here.
QString designed_style_sheet(Look look)
{
    switch (look) {
    case Look::large_entry:
        return QStringLiteral(u"font: 60pt \"Calibri\";\ncolor: rgb(255, 255, 255);");
    case Look::medium_entry:
        return QStringLiteral(u"font: 30pt \"Calibri\";\ncolor: rgb(255, 255, 255);");
    case Look::message:
        return QStringLiteral(u"font: 15pt \"MS Shell Dlg 2\";\ncolor: rgb(255, 255, 255);");
    }
    Q_UNREACHABLE();
}

QStringList keys_in_creation_order()
{
    QStringList names;
    for (const DesignedKey &key : designed_keys)
        names << key.name;
    return names;
}

// What the widest-text check measures: a text on the display, or a note over it.
enum class Shown { on_the_display, as_a_note };

// The keys that bring the display to a look with its widest text: the most digits of
// the widest width that the look holds, or a message.
QString widest_keys(Look look)
{
    const auto eights = [](qsizetype count) {
        return QStringList(QList<QString>(count, QStringLiteral("8"))).join(u' ');
    };
    switch (look) {
    case Look::large_entry:
        return eights(Keypad::large_font_capacity);
    case Look::medium_entry:
        return eights(Keypad::capacity);
    case Look::message:
        return QStringLiteral("5 ÷ 0 =");
    }
    Q_UNREACHABLE();
}

const char *look_name(Look look)
{
    switch (look) {
    case Look::large_entry:
        return "large";
    case Look::medium_entry:
        return "medium";
    case Look::message:
        return "message";
    }
    Q_UNREACHABLE();
}

// The character that a note naming one is measured with: of the letters and signs that
// are the widest in most fonts, the widest in the application's.
QString widest_character()
{
    const QFontMetrics metrics(QApplication::font());
    QString widest;
    for (const QChar character : QStringLiteral("WMШЩЖЮ@%—")) {
        if (metrics.horizontalAdvance(character) > metrics.horizontalAdvance(widest))
            widest = character;
    }
    return widest;
}

// The display as drawn on black, in device pixels.
QImage drawn(QLabel &display)
{
    const qreal scale = display.devicePixelRatioF();
    QImage image(display.size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    display.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

struct Form
{
    Form() { ui.setupUi(&window); }

    QPushButton *key(const QString &name) const { return window.findChild<QPushButton *>(name); }

    QList<QPushButton *> keys() const { return window.findChildren<QPushButton *>(); }

    QMainWindow window;
    Ui_MainWindow ui;
};

} // namespace

Q_DECLARE_METATYPE(Shown)

class TestDesignCalculator : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void window_style_sheet();
    void display();
    void keys_data();
    void keys();
    void keys_are_created_in_order();
    void tab_walks_the_keys_in_creation_order_then_the_display();
    void own_key_style_sheets();
    void icon_from_the_working_directory();
    void missing_icon_is_no_error();
    void display_holds_its_widest_texts_data();
    void display_holds_its_widest_texts();
    void display_holds_its_tallest_characters();
    void device_pixels_follow_the_scale();
    void every_key_has_its_own_spoken_name();
    void display_is_spoken_as_its_text();
    void display_text_is_selectable_with_mouse_and_keyboard();
};

void TestDesignCalculator::window()
{
    Form form;
    QCOMPARE(form.window.objectName(), "MainWindow");
    QCOMPARE(form.window.windowTitle(), text_of(Phrase::window_title));
    QCOMPARE(form.window.size(), QSize(342, 511));
    QCOMPARE(form.window.minimumSize(), QSize(342, 511));
    QCOMPARE(form.window.maximumSize(), QSize(342, 522));
    QCOMPARE(form.window.sizePolicy(), QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
    QCOMPARE(form.window.centralWidget(), form.ui.centralwidget);
    QCOMPARE(form.ui.verticalLayoutWidget->parent(), form.ui.centralwidget);
    QCOMPARE(form.ui.verticalLayoutWidget->geometry(), QRect(10, 10, 321, 492));
    QCOMPARE(form.ui.verticalLayout->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(form.ui.verticalLayout->sizeConstraint(), QLayout::SetDefaultConstraint);
    QVERIFY(form.ui.centralwidget->styleSheet().isEmpty());
    QVERIFY(form.window.findChildren<QMenuBar *>().isEmpty());
    QVERIFY(form.window.findChildren<QStatusBar *>().isEmpty());
    QVERIFY(form.window.findChildren<QToolBar *>().isEmpty());

    // Resizing is held to a fixed width and a narrow band of heights.
    form.window.show();
    form.window.resize(500, 800);
    QCOMPARE(form.window.size(), QSize(342, 522));
    form.window.resize(100, 100);
    QCOMPARE(form.window.size(), QSize(342, 511));
}

void TestDesignCalculator::window_style_sheet()
{
    Form form;
    QCOMPARE(form.window.styleSheet(),
             "QMainWindow\n{\n\tbackground-color:#5E932A;\n}\n\n\nQPushButton\n{\n\tbackground-"
             "color: "
             "rgb(255, 255, 255);\n\tpadding: 15px;\n\tfont: 15pt \"MS Shell Dlg "
             "2\";\n}\n\nQPushButton:hover\n{\t\n\tbackground-color: #F39C12;\n\tcolor: rgb(255, "
             "255, 255);\n}\n\nQPushButton:selected\n{\n\toutline: "
             "none;\n}\n\nQPushButton:active\n{\n\toutline: none;\n}");
}

void TestDesignCalculator::display()
{
    Form form;
    QLabel *label = form.ui.screen;
    QCOMPARE(label->objectName(), "screen");
    QCOMPARE(label->parent(), form.ui.verticalLayoutWidget);
    QCOMPARE(form.ui.verticalLayout->itemAt(0)->widget(), label);
    QCOMPARE(form.ui.verticalLayout->itemAt(1)->layout(), form.ui.gridLayout);
    QCOMPARE(label->text(), "0");
    QCOMPARE(label->styleSheet(), style_sheet_of(Look::large_entry));
    QCOMPARE(label->styleSheet(), designed_style_sheet(Look::large_entry));
    QCOMPARE(label->alignment(), Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    QCOMPARE(label->maximumSize(), QSize(16777215, 242));

    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    QVERIFY(label->height() <= 242);
}

void TestDesignCalculator::keys_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    for (const DesignedKey &key : designed_keys)
        QTest::newRow(key.name) << key.caption << key.row << key.column;
}

void TestDesignCalculator::keys()
{
    QFETCH(QString, caption);
    QFETCH(int, row);
    QFETCH(int, column);

    Form form;
    QPushButton *key = form.key(QTest::currentDataTag());
    QVERIFY(key);
    QCOMPARE(key->text(), caption);
    QCOMPARE(key->parent(), form.ui.verticalLayoutWidget);
    QVERIFY(key->shortcut().isEmpty());

    const int index = form.ui.gridLayout->indexOf(key);
    QVERIFY(index >= 0);
    int cell_row, cell_column, row_span, column_span;
    form.ui.gridLayout->getItemPosition(index, &cell_row, &cell_column, &row_span, &column_span);
    QCOMPARE(QList<int>({ cell_row, cell_column, row_span, column_span }),
             QList<int>({ row, column, 1, 1 }));
}

void TestDesignCalculator::keys_are_created_in_order()
{
    Form form;
    QStringList created;
    for (QObject *child : form.ui.verticalLayoutWidget->children()) {
        if (qobject_cast<QPushButton *>(child))
            created << child->objectName();
    }
    QCOMPARE(created, keys_in_creation_order());
}

void TestDesignCalculator::tab_walks_the_keys_in_creation_order_then_the_display()
{
    Form form;
    form.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    const QStringList keys = keys_in_creation_order();
    form.key(keys.first())->setFocus();
    const QStringList chain = keys + QStringList{ "screen" };

    QStringList visited;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, chain);
    QCOMPARE(QApplication::focusWidget()->objectName(), chain.first());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), chain.last());
}

void TestDesignCalculator::own_key_style_sheets()
{
    Form form;
    for (const QPushButton *key : form.keys()) {
        const QString expected = key->objectName() == "bbackspace" ? "padding: 11px;" : "";
        QCOMPARE(key->styleSheet(), expected);
    }
}

void TestDesignCalculator::icon_from_the_working_directory()
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(SOURCE_DIR);
    Form form;
    QDir::setCurrent(previous);

    QCOMPARE(form.window.windowIcon().availableSizes(),
             QList<QSize>({ { 16, 16 }, { 32, 32 }, { 48, 48 }, { 256, 256 } }));
}

void TestDesignCalculator::missing_icon_is_no_error()
{
    const QString previous = QDir::currentPath();
    QTemporaryDir empty;
    QDir::setCurrent(empty.path());
    Form form;
    QDir::setCurrent(previous);

    QVERIFY(form.window.windowIcon().availableSizes().isEmpty());
}

// The designed sizes fill the display to its edge with the fonts that the set-up
// installs; a missing font is substituted by a wider one and cuts digits off. The
// widest entries are typed on the window, which shows them in its own looks; every
// message is measured in the look that messages show in, and every note over the
// display in each look, as the window draws it.
void TestDesignCalculator::display_holds_its_widest_texts_data()
{
    QTest::addColumn<Look>("look");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Shown>("shown");

    QTest::newRow("large") << Look::large_entry << QString() << Shown::on_the_display;
    QTest::newRow("medium") << Look::medium_entry << QString() << Shown::on_the_display;
    for (const Message message : values_of<Message>()) {
        QTest::addRow("message %s", name_of(message))
                << Look::message << text_of(message) << Shown::on_the_display;
    }
    for (const Look look : { Look::large_entry, Look::medium_entry, Look::message }) {
        for (const Refusal refusal : values_of<Refusal>()) {
            QTest::addRow("note %s over the %s look", name_of(refusal), look_name(look))
                    << look << text_of(refusal, widest_character()) << Shown::as_a_note;
            // A character that cannot be seen is named by its code too, the longest code
            // being six digits.
            QTest::addRow("note %s with a code over the %s look", name_of(refusal), look_name(look))
                    << look << text_of(refusal, QString(QChar(0x10FFFD)), CharacterSight::unseen)
                    << Shown::as_a_note;
        }
    }
    // A failure's reason shows over its message; the part of the entry that it names is at
    // most the whole entry.
    const QString widest_part(Keypad::capacity, QChar(u'×'));
    for (const FailureReason reason : values_of<FailureReason>()) {
        QTest::addRow("reason %s", name_of(reason))
                << Look::message << text_of(reason, widest_part) << Shown::as_a_note;
    }
}

void TestDesignCalculator::display_holds_its_widest_texts()
{
    QFETCH(Look, look);
    QFETCH(QString, text);
    QFETCH(Shown, shown);

    Calculator calculator;
    calculator.press(widest_keys(look));
    DisplayLabel *label = calculator.label();
    QCOMPARE(label->styleSheet(), designed_style_sheet(look));

    switch (shown) {
    case Shown::on_the_display: {
        if (text.isEmpty())
            text = label->text();
        const int ink = QFontMetrics(label->font()).tightBoundingRect(text).width();
        const int overflow = ink - label->contentsRect().width();
        QVERIFY2(overflow <= 3,
                 qPrintable(QString("%1: %2 px of ink in %3 px (font %4)")
                                    .arg(text)
                                    .arg(ink)
                                    .arg(label->contentsRect().width())
                                    .arg(QFontInfo(label->font()).family())));
        break;
    }
    case Shown::as_a_note: {
        // The note is drawn from the display's right edge leftwards: cut off, it
        // reaches past the left edge, and the column there changes.
        // A failure's own reason, which its keys left, is not the note measured.
        label->hide_note();
        const QImage before = drawn(*label);
        label->show_note(text);
        const QImage after = drawn(*label);
        for (int y = 0; y < after.height(); ++y) {
            QVERIFY2(after.pixel(0, y) == before.pixel(0, y),
                     qPrintable(QString("«%1» reaches the display's left edge").arg(text)));
        }
        QVERIFY2(after != before, "no note was drawn");
        break;
    }
    }
}

// The large font's every character fits the display's height: a row of keys more in
// the grid would squeeze the display and cut the digits.
void TestDesignCalculator::display_holds_its_tallest_characters()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QLabel *label = window_driver::display(window);
    QCOMPARE(label->styleSheet(), designed_style_sheet(Look::large_entry));

    QString typed;
    for (const Keypad::Key &key : Keypad::keys()) {
        if (key.kind == Keypad::KeyKind::typed)
            typed += key.caption;
    }
    const int ink = QFontMetrics(label->font()).tightBoundingRect(typed).height();
    QVERIFY2(
            ink <= label->contentsRect().height(),
            qPrintable(
                    QString("%1 px of ink in %2 px").arg(ink).arg(label->contentsRect().height())));
}

// Run once more with QT_SCALE_FACTOR=2: the window keeps its proportions.
void TestDesignCalculator::device_pixels_follow_the_scale()
{
    Form form;
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    QCOMPARE(form.window.size() * form.window.devicePixelRatio(), QSize(342, 511) * scale);
}

void TestDesignCalculator::every_key_has_its_own_spoken_name()
{
    Form form;
    QSet<QString> names;
    for (const QPushButton *key : form.keys()) {
        const QString name = key->accessibleName();
        QVERIFY2(!name.isEmpty(), qPrintable(key->objectName()));
        QVERIFY2(!names.contains(name), qPrintable(key->objectName() + ": " + name));
        names.insert(name);
    }
}

// A label without a name of its own is spoken as its text, so a screen reader
// reads whatever the display shows.
void TestDesignCalculator::display_is_spoken_as_its_text()
{
    Form form;
    const QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(form.ui.screen);
    QVERIFY(spoken);
    QCOMPARE(spoken->text(QAccessible::Name), "0");
}

void TestDesignCalculator::display_text_is_selectable_with_mouse_and_keyboard()
{
    Form form;
    QCOMPARE(form.ui.screen->textInteractionFlags(),
             Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QCOMPARE(form.ui.screen->focusPolicy(), Qt::StrongFocus);
}

QTEST_MAIN(TestDesignCalculator)
#include "tst_design_calculator.moc"
