// SPDX-License-Identifier: GPL-3.0-or-later
#include "keypad.h"
#include "message.h"
#include "spoken_form.h"

#include <QTest>

Q_DECLARE_METATYPE(Keypad::Look)
Q_DECLARE_METATYPE(Keypad::Announcement)

namespace {

using Look = Keypad::Look;
using Announcement = Keypad::Announcement;

const QString division_by_zero = text_of(Message::division_by_zero);
const QString error = text_of(Message::error);

// Presses the keys given, separated by spaces, and tells what the display shows after the last.
Keypad::Display press_all(Keypad &keypad, const QString &keys)
{
    Keypad::Display shown{};
    for (const QString &caption : keys.split(u' '))
        shown = keypad.press(caption);
    return shown;
}

} // namespace

// Each row presses its keys, separated by spaces, on a fresh keypad, and gives
// what the display then shows and what the entry holds.
class TestKeypad : public QObject
{
    Q_OBJECT

private slots:
    void press_data();
    void press();
    void announcements_data();
    void announcements();
    void spoken_forms_data();
    void spoken_forms();
};

void TestKeypad::press_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Look>("look");
    QTest::addColumn<QString>("entry");

    for (const char *typed :
         { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "+", "-", "×", "÷", "(", ")" }) {
        const QString caption = QString::fromUtf8(typed);
        QTest::addRow("typed %s", typed) << caption << caption << Look::large_entry << caption;
    }
    QTest::newRow("typed in order") << "( 1 . 2 + 3 - 4 × 5 ÷ 6 )" << "(1.2+3-4×5÷6)"
                                    << Look::medium_entry << "(1.2+3-4×5÷6)";

    QTest::newRow("eight characters, large")
            << "1 2 3 4 5 6 7 8" << "12345678" << Look::large_entry << "12345678";
    QTest::newRow("nine characters, medium")
            << "1 2 3 4 5 6 7 8 9" << "123456789" << Look::medium_entry << "123456789";
    QTest::newRow("seventeenth dropped") << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7"
                                         << "1234567890123456" << Look::medium_entry
                                         << "1234567890123456";

    QTest::newRow("C") << "1 2 3 4 5 6 7 8 9 C" << "" << Look::large_entry << "";
    QTest::newRow("⌫") << "1 2 3 4 5 6 7 8 9 ⌫" << "12345678" << Look::large_entry << "12345678";
    QTest::newRow("⌫ on nothing") << "⌫" << "" << Look::large_entry << "";

    QTest::newRow("⁺/₋ in front of the whole entry") << "5 + 3 ⁺/₋" << "-5+3" << Look::large_entry
                                                   << "-5+3";
    QTest::newRow("⁺/₋ twice") << "5 ⁺/₋ ⁺/₋" << "5" << Look::large_entry << "5";
    QTest::newRow("⁺/₋ on nothing") << "⁺/₋" << "-" << Look::large_entry << "-";
    QTest::newRow("⁺/₋ removes a typed minus") << "- 5 ⁺/₋" << "5" << Look::large_entry << "5";
    QTest::newRow("⁺/₋ on a full entry") << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 ⁺/₋"
                                        << "1234567890123456" << Look::medium_entry
                                        << "1234567890123456";

    QTest::newRow("= with precedence") << "2 × 3 + 4 =" << "10" << Look::large_entry << "10";
    QTest::newRow("= trims .0") << "6 ÷ 3 =" << "2" << Look::large_entry << "2";
    QTest::newRow("= ×× is a power, fitted")
            << "2 × × 6 4 =" << "1.8446744074e+19" << Look::medium_entry << "1.8446744074e+19";
    QTest::newRow("= ÷÷ is a floor quotient") << "7 ÷ ÷ 2 =" << "3" << Look::large_entry << "3";
    QTest::newRow("= cut after the point, in the medium font")
            << "2 ÷ 3 =" << "0.66666666666666" << Look::medium_entry << "0.66666666666666";
    QTest::newRow("= divides by zero")
            << "5 ÷ 0 =" << division_by_zero << Look::message << "";
    QTest::newRow("= on malformed text") << "5 + =" << error << Look::message << "";
    QTest::newRow("= on an other failure") << "9 × × 9 × × 9 =" << error << Look::message << "";
    QTest::newRow("typing after a message") << "5 + = 7" << "7" << Look::large_entry << "7";
    QTest::newRow("⌫ after a message") << "5 ÷ 0 = ⌫" << "" << Look::large_entry << "";

    QTest::newRow("x² of the last operand") << "5 + 3 x²" << "14" << Look::large_entry << "14";
    QTest::newRow("x² keeps .0") << "3 . 0 x²" << "9.0" << Look::large_entry << "9.0";
    QTest::newRow("x² of nothing") << "x²" << error << Look::message << "";
    QTest::newRow("x² divides by zero") << "1 ÷ 0 x²" << division_by_zero << Look::message << "";

    QTest::newRow("²√x of the whole entry") << "2 + 2 ²√x" << "2" << Look::large_entry << "2";
    QTest::newRow("²√x cut") << "2 ²√x" << "1.41421356237309" << Look::medium_entry
                             << "1.41421356237309";
    QTest::newRow("²√x of a negative") << "⁺/₋ 4 ²√x" << error << Look::message << "";

    QTest::newRow("% on") << "5 0 + 5 0 %" << "75" << Look::large_entry << "75";
    QTest::newRow("% off") << "2 0 0 - 1 0 %" << "180" << Look::large_entry << "180";
    QTest::newRow("% off, further pieces ignored")
            << "5 - 3 - 2 %" << "4.85" << Look::large_entry << "4.85";
    QTest::newRow("% on wins over off") << "5 + 3 - 2 %" << "19.9" << Look::large_entry << "19.9";
    QTest::newRow("% after a leading sign, nothing computed but trimmed")
            << "⁺/₋ 2 . 0 %" << "-2" << Look::large_entry << "-2";
    QTest::newRow("% without a sign") << "5 0 %" << error << Look::message << "";
    QTest::newRow("% on a piece ending in ×") << "5 × - 3 %" << error << Look::message << "";
    QTest::newRow("% off divides by zero")
            << "5 - 1 ÷ 0 %" << division_by_zero << Look::message << "";

    QTest::newRow("unknown caption at start") << "?" << "0" << Look::large_entry << "";
    QTest::newRow("unknown caption on an entry") << "5 + ?" << "5+" << Look::large_entry << "5+";
    QTest::newRow("unknown caption on a message")
            << "5 ÷ 0 = ?" << division_by_zero << Look::message << "";
}

void TestKeypad::press()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(Look, look);
    QFETCH(QString, entry);

    Keypad keypad;
    const Keypad::Display shown = press_all(keypad, keys);
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.look, look);
    QCOMPARE(keypad.entry(), entry);
}

// A screen reader hears the key's name, and besides it what the name does not tell:
// what a result key computed, what ⌫ and ⁺/₋ left, and that a full display dropped
// the key.
void TestKeypad::announcements_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Announcement>("announcement");

    QTest::newRow("typed") << "5 + 3" << Announcement::nothing;
    QTest::newRow("C") << "5 C" << Announcement::nothing;
    QTest::newRow("⌫") << "5 ⌫" << Announcement::display;
    QTest::newRow("⌫ on nothing") << "⌫" << Announcement::display;
    QTest::newRow("⁺/₋") << "5 ⁺/₋" << Announcement::display;
    QTest::newRow("=") << "5 + 3 =" << Announcement::display;
    QTest::newRow("= with a message") << "5 ÷ 0 =" << Announcement::display;
    QTest::newRow("x²") << "2 x²" << Announcement::display;
    QTest::newRow("²√x") << "4 ²√x" << Announcement::display;
    QTest::newRow("%, even with nothing to compute") << "⁺/₋ 5 %" << Announcement::display;
    QTest::newRow("typed after a result") << "5 = 1" << Announcement::nothing;
    QTest::newRow("unknown caption after a result") << "5 = ?" << Announcement::nothing;
    QTest::newRow("sixteenth typed") << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6" << Announcement::nothing;
    QTest::newRow("seventeenth typed")
            << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7" << Announcement::display_full;
    QTest::newRow("typed on a full result") << "2 × × 6 4 = 1" << Announcement::display_full;
    QTest::newRow("⁺/₋ on a full entry")
            << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 ⁺/₋" << Announcement::display_full;
    QTest::newRow("⁺/₋ takes a minus off a full entry")
            << "- 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 ⁺/₋" << Announcement::display;
    QTest::newRow("⌫ on a full entry")
            << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 ⌫" << Announcement::display;
}

void TestKeypad::announcements()
{
    QFETCH(QString, keys);
    QFETCH(Announcement, announcement);

    Keypad keypad;
    QCOMPARE(press_all(keypad, keys).announcement, announcement);
}

// A value is said in the fewest words, in words a Russian voice reads right; what
// is not one number is said as it shows.
void TestKeypad::spoken_forms_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("integer") << "5 + 3 =" << "8" << "8";
    QTest::newRow("zeros after the point") << "5 0 + 1 0 %" << "55.0000000000000" << "55";
    QTest::newRow("zeros after other digits")
            << "0 . 1 + 0 . 2 =" << "0.30000000000000" << "0.3";
    QTest::newRow("digits after the point one by one") << "5 + 3 %" << "5.15" << "5.1 5";
    QTest::newRow("a point with nothing after it") << "2 ." << "2." << "2";
    QTest::newRow("minus") << "5 ⁺/₋" << "-5" << "минус 5";
    QTest::newRow("exponent")
            << "2 × × 6 4 =" << "1.8446744074e+19" << "1.8 4 4 6 7 4 4 0 7 4 на 10 в степени 19";
    QTest::newRow("power of ten alone") << "1 0 × × 3 0 0 =" << "1e+300" << "10 в степени 300";
    QTest::newRow("negative exponent") << "1 ÷ 4 0 0 0 0 0 =" << "2.5e-06"
                                       << "2.5 на 10 в степени минус 6";
    QTest::newRow("negative power of ten")
            << "1 ÷ 1 0 0 0 0 0 ⁺/₋ =" << "-1e-05" << "минус 10 в степени минус 5";
    QTest::newRow("expression") << "5 - 3 . 0" << "5-3.0" << "5-3.0";
    QTest::newRow("message") << "5 ÷ 0 =" << division_by_zero << division_by_zero;
    QTest::newRow("blank") << "C" << "" << "";
    QTest::newRow("minus alone") << "⁺/₋" << "-" << "-";
}

void TestKeypad::spoken_forms()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, spoken);

    Keypad keypad;
    const QString display = press_all(keypad, keys).text;
    QCOMPARE(display, shown);
    QCOMPARE(spoken_form(display), spoken);
}

QTEST_APPLESS_MAIN(TestKeypad)
#include "tst_keypad.moc"
