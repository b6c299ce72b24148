/*
 * Drives the calculator window through simulated mouse clicks and checks the text and style sheet
 * of its display. The helper finds keys by their visible caption, so a test row is a string of
 * captions plus the expected result. Each test function builds its own helper, and for data-driven
 * tests that happens once per row, so no entry or sign state carries over. The last test runs the
 * real event loop to check that closing the window ends it.
 */
#include "calculator.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Compared as whole strings with the label's style sheet, so spacing and the line break must match
// exactly.
const QString large_style = "font: 60pt \"Calibri\";\ncolor: rgb(255, 255, 255);";
const QString medium_style = "font: 30pt \"Calibri\";\ncolor: rgb(255, 255, 255);";
const QString message_style = "font: 15pt \"MS Shell Dlg 2\";\ncolor: rgb(255, 255, 255);";

const QString division_by_zero_message = QString::fromUtf8("Деление на ноль невозможно");
const QString error_message = QString::fromUtf8("Ошибка");

// A fresh calculator on screen, driven by mouse clicks on its keys.
class Calculator
{
public:
    Calculator()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // Compares the full caption and returns the first match, or null when no button carries it.
    QPushButton *key(const QString &caption) const
    {
        for (QPushButton *key : window.findChildren<QPushButton *>()) {
            if (key->text() == caption)
                return key;
        }
        return nullptr;
    }

    // Clicks the keys whose captions are given, separated by spaces.
    void press(const QString &captions)
    {
        // Empty parts are skipped, so extra spaces are harmless and an empty string clicks
        // nothing.
        for (const QString &caption : captions.split(u' ', Qt::SkipEmptyParts)) {
            QPushButton *pressed = key(caption);
            // A failed check returns from this method only: the remaining keys are not clicked,
            // and the calling test goes on to its own comparison.
            QVERIFY2(pressed, qPrintable("no key " + caption));
            QTest::mouseClick(pressed, Qt::LeftButton);
        }
    }

    QString display() const { return label()->text(); }
    QString style() const { return label()->styleSheet(); }
    // Looks the label up by its object name, which must stay "screen" in the window.
    QLabel *label() const { return window.findChild<QLabel *>("screen"); }

    MainWindow window;
};

} // namespace

class TestCalculator : public QObject
{
    Q_OBJECT

private slots:
    void start_up();
    void each_click_runs_the_handler_once_data();
    void each_click_runs_the_handler_once();
    void editing_data();
    void editing();
    void closing_the_window_ends_the_event_loop();
};

void TestCalculator::start_up()
{
    Calculator calculator;
    QCOMPARE(calculator.window.windowTitle(), QString::fromUtf8("Калькулятор"));
    QCOMPARE(calculator.display(), "0");
    QCOMPARE(calculator.style(), large_style);
    QCOMPARE(calculator.window.findChildren<QPushButton *>().size(), 24);
}

// A key connected twice would act twice: each row's last key shows a different
// display when its action runs twice.
void TestCalculator::each_click_runs_the_handler_once_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");

    // The display starts at "0" and the first key replaces it, so clicking 1 must give "1" and not
    // "01".
    for (const char *appended : { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "+", "-", "(", ")" })
        QTest::newRow(appended) << appended << appended;
    QTest::newRow("×") << "×" << "×";
    QTest::newRow("÷") << "÷" << "÷";
    // A second run of the backspace would also remove the 1 and leave the display empty.
    QTest::newRow("⌫") << "1 2 ⌫" << "1";
    // A second run would take the minus away again and show "5".
    QTest::newRow("⁺/₋") << "5 ⁺/₋" << "-5";
    QTest::newRow("C") << "5 C" << "";
}

void TestCalculator::each_click_runs_the_handler_once()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);

    Calculator calculator;
    calculator.press(keys);
    QCOMPARE(calculator.display(), display);
}

void TestCalculator::editing_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("style");

    // Eight characters is the longest entry in the large font; the ninth switches to the medium
    // one, and deleting it switches back.
    QTest::newRow("eight characters") << "1 2 3 4 5 6 7 8" << "12345678" << large_style;
    QTest::newRow("nine characters") << "1 2 3 4 5 6 7 8 9" << "123456789" << medium_style;
    QTest::newRow("back to eight") << "1 2 3 4 5 6 7 8 9 ⌫" << "12345678" << large_style;
    // Seventeen keys are clicked but the entry holds sixteen characters, so the final 7 is
    // dropped.
    QTest::newRow("seventeenth discarded")
            << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7" << "1234567890123456" << medium_style;
    QTest::newRow("every appended caption")
            << "( 1 . 2 + 3 - 4 × 5 ÷ 6 )" << "(1.2+3-4×5÷6)" << medium_style;
    QTest::newRow("clear") << "5 C" << "" << large_style;
    QTest::newRow("clear after nine") << "1 2 3 4 5 6 7 8 9 C" << "" << large_style;
    QTest::newRow("backspace on empty") << "⌫" << "" << large_style;
    QTest::newRow("sign") << "5 ⁺/₋" << "-5" << large_style;
    QTest::newRow("sign twice") << "5 ⁺/₋ ⁺/₋" << "5" << large_style;
    // The minus goes in front of the whole expression, not the last number.
    QTest::newRow("sign before the whole entry") << "5 + 3 ⁺/₋" << "-5+3" << large_style;
    QTest::newRow("sign after clear") << "5 ⁺/₋ C 7 ⁺/₋" << "-7" << large_style;
    QTest::newRow("sign on empty") << "⁺/₋" << "-" << large_style;
    QTest::newRow("sign removes a typed minus") << "- 5 ⁺/₋" << "5" << large_style;
    // The minus would be a seventeenth character, so the entry stays as it is.
    QTest::newRow("sign on a full entry")
            << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 ⁺/₋" << "1234567890123456" << medium_style;
    // The minus counts towards the sixteen, but removing it is still allowed at the limit and
    // leaves fifteen digits.
    QTest::newRow("sign on a full negative entry")
            << "- 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 ⁺/₋" << "123456789012345" << medium_style;
    // Eight digits plus the minus make nine characters, so the sign key alone changes the font.
    QTest::newRow("sign to nine characters") << "1 2 3 4 5 6 7 8 ⁺/₋" << "-12345678" << medium_style;
}

void TestCalculator::editing()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(QString, style);

    Calculator calculator;
    calculator.press(keys);
    QCOMPARE(calculator.display(), display);
    QCOMPARE(calculator.style(), style);
}

void TestCalculator::closing_the_window_ends_the_event_loop()
{
    Calculator calculator;
    // The zero timer fires only once the loop is running, so the close happens inside exec, which
    // returns 0 on a normal quit.
    QTimer::singleShot(0, &calculator.window, &QWidget::close);
    QCOMPARE(QApplication::exec(), 0);
}

// Creates the QApplication that widgets need before any test slot runs.
QTEST_MAIN(TestCalculator)
#include "tst_calculator.moc"
