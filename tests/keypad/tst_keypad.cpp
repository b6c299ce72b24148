// SPDX-License-Identifier: GPL-3.0-or-later
#include "keypad.h"
#include "message.h"
#include "key_picker.h"
#include "spoken_form.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <random>
#include <thread>
#include <variant>

Q_DECLARE_METATYPE(Keypad::Look)
Q_DECLARE_METATYPE(FailureReason)
Q_DECLARE_METATYPE(Keypad::Announcement)
Q_DECLARE_METATYPE(std::optional<qsizetype>)

namespace {

// Memory that runs out: on a thread that sets a number of allocations, those go
// through and every later one is refused, as when the heap is exhausted.
thread_local long allocations_left = -1; // no limit
thread_local bool allocation_refused = false;

} // namespace

void *operator new(std::size_t size)
{
    if (allocations_left == 0) {
        allocation_refused = true;
        throw std::bad_alloc();
    }
    if (allocations_left > 0)
        --allocations_left;
    if (void *block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void *block) noexcept
{
    std::free(block);
}

void operator delete(void *block, std::size_t) noexcept
{
    std::free(block);
}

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

// All of the calculator that a user can see or use: the display, the entry that keys work
// on, and a fitted result's whole value, the very one kept (a copy shares its number).
struct Observed
{
    QString text;
    Look look;
    QString entry;
    std::optional<FullValue> full_value;

    explicit Observed(const Keypad &keypad, const Keypad::Display &shown)
        : text(shown.text), look(shown.look), entry(keypad.entry()), full_value(keypad.full_value())
    {
    }

    bool operator==(const Observed &other) const
    {
        const bool same_value = full_value.has_value() == other.full_value.has_value()
                && (!full_value || full_value->is(*other.full_value));
        return text == other.text && look == other.look && entry == other.entry && same_value;
    }
};

char *toString(const Observed &observed)
{
    return QTest::toString(
            QStringLiteral("«%1» entry «%2»%3")
                    .arg(observed.text, observed.entry,
                         observed.full_value ? QStringLiteral(" with a whole value") : QString()));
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
    void spoken_form_reads_back_as_the_display();
    void fitted_result_keeps_its_full_value_data();
    void fitted_result_keeps_its_full_value();
    void full_value_of_a_million_digits();
    void full_value_at_a_glance_data();
    void full_value_at_a_glance();
    void digit_count_is_grouped_by_thousands();
    void memory_running_out_is_an_error_data();
    void memory_running_out_is_an_error();
    void failure_tells_why_and_where_data();
    void failure_tells_why_and_where();
    void paste_types_its_keys_data();
    void paste_types_its_keys();
    void copied_display_pastes_back_data();
    void copied_display_pastes_back();
    void every_display_of_random_keys_pastes_back();
    void million_digits_are_too_long_to_paste();
    void undo_takes_back_one_step_data();
    void undo_takes_back_one_step();
    void undo_and_redo_walk_every_state();
    void history_keeps_the_latest_steps();
};

void TestKeypad::press_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Look>("look");
    QTest::addColumn<QString>("entry");

    for (const Keypad::Key &key : Keypad::keys()) {
        if (key.kind == Keypad::KeyKind::typed)
            QTest::addRow("typed %s", qPrintable(key.caption))
                    << key.caption << key.caption << Look::large_entry << key.caption;
    }
    QTest::newRow("typed in order") << "( 1 . 2 + 3 - 4 × 5 ÷ 6 )"
                                    << "(1.2+3-4×5÷6)" << Look::medium_entry << "(1.2+3-4×5÷6)";

    QTest::newRow("eight characters, large") << "1 2 3 4 5 6 7 8"
                                             << "12345678" << Look::large_entry << "12345678";
    QTest::newRow("nine characters, medium") << "1 2 3 4 5 6 7 8 9"
                                             << "123456789" << Look::medium_entry << "123456789";
    QTest::newRow("seventeenth dropped")
            << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7"
            << "1234567890123456" << Look::medium_entry << "1234567890123456";

    QTest::newRow("C") << "5 C"
                       << "" << Look::large_entry << "";
    QTest::newRow("C in the medium font") << "1 2 3 4 5 6 7 8 9 C"
                                          << "" << Look::large_entry << "";
    QTest::newRow("⌫") << "1 2 3 4 5 6 7 8 9 ⌫"
                       << "12345678" << Look::large_entry << "12345678";
    QTest::newRow("⌫ on nothing") << "⌫"
                                  << "" << Look::large_entry << "";

    QTest::newRow("⁺/₋") << "5 ⁺/₋"
                         << "-5" << Look::large_entry << "-5";
    QTest::newRow("⁺/₋ in front of the whole entry") << "5 + 3 ⁺/₋"
                                                     << "-5+3" << Look::large_entry << "-5+3";
    QTest::newRow("⁺/₋ twice") << "5 ⁺/₋ ⁺/₋"
                               << "5" << Look::large_entry << "5";
    QTest::newRow("⁺/₋ on nothing") << "⁺/₋"
                                    << "-" << Look::large_entry << "-";
    QTest::newRow("⁺/₋ removes a typed minus") << "- 5 ⁺/₋"
                                               << "5" << Look::large_entry << "5";
    QTest::newRow("⁺/₋ after C") << "5 ⁺/₋ C 7 ⁺/₋"
                                 << "-7" << Look::large_entry << "-7";
    QTest::newRow("⁺/₋ to nine characters, medium")
            << "1 2 3 4 5 6 7 8 ⁺/₋"
            << "-12345678" << Look::medium_entry << "-12345678";
    QTest::newRow("⁺/₋ on a full entry")
            << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 ⁺/₋"
            << "1234567890123456" << Look::medium_entry << "1234567890123456";
    QTest::newRow("⁺/₋ on a full negative entry")
            << "- 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 ⁺/₋"
            << "123456789012345" << Look::medium_entry << "123456789012345";

    QTest::newRow("= with precedence") << "2 × 3 + 4 ="
                                       << "10" << Look::large_entry << "10";
    QTest::newRow("= trims .0") << "6 ÷ 3 ="
                                << "2" << Look::large_entry << "2";
    QTest::newRow("= quotient") << "1 ÷ 8 ="
                                << "0.125" << Look::large_entry << "0.125";
    QTest::newRow("= negative zero, trimmed") << "⁺/₋ 0 . 0 × 1 ="
                                              << "-0" << Look::large_entry << "-0";
    QTest::newRow("= ×× is a power") << "2 × × 1 0 ="
                                     << "1024" << Look::large_entry << "1024";
    QTest::newRow("= ×× is a power, fitted")
            << "2 × × 6 4 ="
            << "1.8446744074e+19" << Look::medium_entry << "1.8446744074e+19";
    // 2**332 = 8.74900289913|2047… (python3: format(Decimal(2**332), ".10e")): rounded at
    // the last digit that fits.
    QTest::newRow("= ×× fitted, rounded at its last digit")
            << "2 × × 3 3 2 ="
            << "8.7490028991e+99" << Look::medium_entry << "8.7490028991e+99";
    QTest::newRow("= power too large to afford is refused, not computed")
            << "( 9 × × 9 9 9 ) × × 9 9 9 9 9 =" << error << Look::message << "";
    QTest::newRow("= power of ten fitted") << "1 0 × × 2 0 ="
                                           << "1e+20" << Look::large_entry << "1e+20";
    QTest::newRow("= real power fitted")
            << "2 . 0 × × 1 0 0 ="
            << "1.2676506002e+30" << Look::medium_entry << "1.2676506002e+30";
    QTest::newRow("= exponent form kept") << "1 0 . 0 × × 1 6 ="
                                          << "1e+16" << Look::large_entry << "1e+16";
    // The exponent takes three digits: two fewer for the significand.
    QTest::newRow("= fitted with an exponent of 100 to 109")
            << "2 × × 3 3 3 ="
            << "1.74980058e+100" << Look::medium_entry << "1.74980058e+100";
    // 3**34 lies between 2**53 and 2**63: a machine integer, but no longer exact as a real.
    QTest::newRow("= negative power beyond 2**53")
            << "3 × × - 3 4 ="
            << "5.9962169748e-17" << Look::medium_entry << "5.9962169748e-17";
    QTest::newRow("= quotient of an integer beyond 2**53")
            << "( 2 × × 5 3 + 1 ) ÷ 3 ="
            << "3002399751580331" << Look::medium_entry << "3002399751580331";
    QTest::newRow("= sign binds looser than ××") << "⁺/₋ 3 × × 2 ="
                                                 << "-9" << Look::large_entry << "-9";
    QTest::newRow("= ÷÷ is a floor quotient") << "7 ÷ ÷ 2 ="
                                              << "3" << Look::large_entry << "3";
    QTest::newRow("= cut after the point, in the medium font")
            << "2 ÷ 3 ="
            << "0.66666666666666" << Look::medium_entry << "0.66666666666666";
    QTest::newRow("= binary rounding, cut")
            << "0 . 1 + 0 . 2 ="
            << "0.30000000000000" << Look::medium_entry << "0.30000000000000";
    QTest::newRow("= on a result") << "2 ÷ 1 = ="
                                   << "2" << Look::large_entry << "2";
    QTest::newRow("= on a cut result") << "0 . 1 + 0 . 2 = ="
                                       << "0.3" << Look::large_entry << "0.3";
    QTest::newRow("= divides by zero") << "5 ÷ 0 =" << division_by_zero << Look::message << "";
    QTest::newRow("= on nothing") << "=" << error << Look::message << "";
    QTest::newRow("= on malformed text") << "5 + =" << error << Look::message << "";
    QTest::newRow("= on a leading zero") << "0 5 + 1 =" << error << Look::message << "";
    QTest::newRow("= calls a number") << "2 ( 3 ) =" << error << Look::message << "";
    QTest::newRow("= calls a product's factor") << "2 × 3 ( 4 ) =" << error << Look::message << "";
    QTest::newRow("= real power overflows")
            << "1 0 . 0 × × 4 0 0 =" << error << Look::message << "";
    QTest::newRow("= on an other failure") << "9 × × 9 × × 9 =" << error << Look::message << "";
    QTest::newRow("typing after a message") << "5 + = 7"
                                            << "7" << Look::large_entry << "7";
    QTest::newRow("⌫ after a message") << "5 ÷ 0 = ⌫"
                                       << "" << Look::large_entry << "";
    QTest::newRow("⌫ after an error message") << "2 × 3 ( 4 ) = ⌫"
                                              << "" << Look::large_entry << "";

    QTest::newRow("x²") << "2 . 5 x²"
                        << "6.25" << Look::large_entry << "6.25";
    QTest::newRow("x² of the last operand") << "5 + 3 x²"
                                            << "14" << Look::large_entry << "14";
    QTest::newRow("x² binds tighter than the sign") << "⁺/₋ 3 x²"
                                                    << "-9" << Look::large_entry << "-9";
    QTest::newRow("x² of a product's last factor") << "8 ÷ 2 × 3 x²"
                                                   << "36.0" << Look::large_entry << "36.0";
    QTest::newRow("x² keeps .0") << "3 . 0 x²"
                                 << "9.0" << Look::large_entry << "9.0";
    QTest::newRow("x² fitted") << "9 9 9 9 9 9 9 9 9 x²"
                               << "9.99999998e+17" << Look::medium_entry << "9.99999998e+17";
    QTest::newRow("x² of nothing") << "x²" << error << Look::message << "";
    QTest::newRow("x² divides by zero") << "1 ÷ 0 x²" << division_by_zero << Look::message << "";

    QTest::newRow("²√x") << "1 6 ²√x"
                         << "4" << Look::large_entry << "4";
    QTest::newRow("²√x of the whole entry") << "2 + 2 ²√x"
                                            << "2" << Look::large_entry << "2";
    QTest::newRow("²√x of a product") << "9 × 1 ²√x"
                                      << "3" << Look::large_entry << "3";
    QTest::newRow("²√x cut") << "2 ²√x"
                             << "1.41421356237309" << Look::medium_entry << "1.41421356237309";
    QTest::newRow("²√x of a negative") << "⁺/₋ 4 ²√x" << error << Look::message << "";
    QTest::newRow("²√x of nothing") << "²√x" << error << Look::message << "";

    QTest::newRow("% on") << "5 0 + 5 0 %"
                          << "75" << Look::large_entry << "75";
    QTest::newRow("% on, binary rounding")
            << "1 0 0 + 1 0 %"
            << "110.000000000000" << Look::medium_entry << "110.000000000000";
    QTest::newRow("% on a product")
            << "2 × 3 + 1 0 %"
            << "6.60000000000000" << Look::medium_entry << "6.60000000000000";
    QTest::newRow("% of a product") << "5 × 2 + 3 %"
                                    << "10.3" << Look::large_entry << "10.3";
    QTest::newRow("% off") << "2 0 0 - 1 0 %"
                           << "180" << Look::large_entry << "180";
    QTest::newRow("% off, further pieces ignored") << "5 - 3 - 2 %"
                                                   << "4.85" << Look::large_entry << "4.85";
    QTest::newRow("% on wins over off") << "5 + 3 - 2 %"
                                        << "19.9" << Look::large_entry << "19.9";
    QTest::newRow("% in parentheses") << "( 5 + 3 ) %"
                                      << "0.2" << Look::large_entry << "0.2";
    QTest::newRow("% after a leading sign, nothing computed")
            << "⁺/₋ 5 0 %"
            << "-50" << Look::large_entry << "-50";
    QTest::newRow("% after a leading sign, nothing computed but trimmed")
            << "⁺/₋ 2 . 0 %"
            << "-2" << Look::large_entry << "-2";
    QTest::newRow("% after a leading plus, nothing computed") << "+ 5 %"
                                                              << "+5" << Look::large_entry << "+5";
    QTest::newRow("% nothing computed keeps ×") << "+ 2 × 3 %"
                                                << "+2×3" << Look::large_entry << "+2×3";
    QTest::newRow("% off after a leading minus, nothing computed")
            << "- 5 - 3 %"
            << "-5-3" << Look::large_entry << "-5-3";
    QTest::newRow("% without a sign") << "5 0 %" << error << Look::message << "";
    QTest::newRow("% off on a piece ending in ×") << "5 × - 3 %" << error << Look::message << "";
    QTest::newRow("% on on a piece ending in ×") << "5 × + 3 %" << error << Look::message << "";
    QTest::newRow("% on on a piece ending in ÷") << "5 + 3 ÷ %" << error << Look::message << "";
    QTest::newRow("% off on a piece ending in ÷") << "5 - 3 ÷ %" << error << Look::message << "";
    QTest::newRow("% of a malformed piece") << "5 + + 3 %" << error << Look::message << "";
    QTest::newRow("% off divides by zero")
            << "5 - 1 ÷ 0 %" << division_by_zero << Look::message << "";
    QTest::newRow("% on after an exponent's plus") << "1 0 × × 1 6 . 0 = + 5 %"
                                                   << "1.05e+16" << Look::large_entry << "1.05e+16";
    QTest::newRow("% off after an exponent's minus") << "1 ÷ 1 0 0 0 0 0 = - 5 %"
                                                     << "9.5e-06" << Look::large_entry << "9.5e-06";
    QTest::newRow("% off after an exponent's plus, not split there")
            << "1 0 × × 2 0 . 0 = - 5 %"
            << "9.5e+19" << Look::large_entry << "9.5e+19";
    QTest::newRow("% on an exponent's sign alone")
            << "1 0 × × 1 6 . 0 = %" << error << Look::message << "";
    // A sign right after an exponent's is an operator: with the exponent cut off,
    // the piece before it is malformed. After a leading minus, the exponent's sign
    // is still not the one that splits the entry.
    QTest::newRow("% on a plus right after an exponent's")
            << "1 0 × × 1 6 . 0 = ⌫ ⌫ + 5 %" << error << Look::message << "";
    QTest::newRow("% on a plus right after an exponent's, after a leading minus")
            << "1 0 × × 1 6 . 0 = ⁺/₋ ⌫ ⌫ + 5 %" << error << Look::message << "";
    QTest::newRow("% on a plus right after an exponent's minus")
            << "1 ÷ 1 0 0 0 0 0 = ⌫ ⌫ + 5 %" << error << Look::message << "";
    QTest::newRow("% off a minus right after an exponent's")
            << "1 ÷ 1 0 0 0 0 0 = ⌫ ⌫ - 5 %" << error << Look::message << "";
    QTest::newRow("% off a minus right after an exponent's plus, after a leading minus")
            << "1 0 × × 1 6 . 0 = ⁺/₋ ⌫ ⌫ - 5 %"
            << "-1e+-5" << Look::large_entry << "-1e+-5";
    QTest::newRow("% on past an exponent's plus, after a leading minus")
            << "1 0 × × 1 6 . 0 = ⁺/₋ + 5 0 %"
            << "-1.5e+16" << Look::large_entry << "-1.5e+16";
    QTest::newRow("% on past an exponent's minus, after a leading minus")
            << "1 ÷ 1 0 0 0 0 0 = ⁺/₋ + 0 %"
            << "-1e-05" << Look::large_entry << "-1e-05";
    QTest::newRow("% off past an exponent's plus, after a leading minus, nothing computed")
            << "1 0 × × 1 6 . 0 = ⁺/₋ - 5 %"
            << "-1e+16-5" << Look::large_entry << "-1e+16-5";
    QTest::newRow("% on past an exponent, further pieces ignored")
            << "1 0 × × 1 6 . 0 = + 5 0 + 5 %"
            << "1.5e+16" << Look::large_entry << "1.5e+16";
    QTest::newRow("% on twice past exponents")
            << "1 0 × × 1 6 . 0 = + 5 % + 5 %"
            << "1.1025e+16" << Look::medium_entry << "1.1025e+16";

    // Results feed the next key as text, exactly as the display shows them.
    QTest::newRow("x² then ²√x") << "3 . 0 x² ²√x"
                                 << "3" << Look::large_entry << "3";
    QTest::newRow("x² then =") << "3 . 0 x² ="
                               << "9" << Look::large_entry << "9";
    QTest::newRow("²√x then x²") << "2 ²√x x²"
                                 << "1.99999999999998" << Look::medium_entry << "1.99999999999998";
    QTest::newRow("fitted result squared")
            << "2 × × 6 4 = x²"
            << "3.4028236693e+38" << Look::medium_entry << "3.4028236693e+38";
    QTest::newRow("fitted result rooted")
            << "2 × × 6 4 = ²√x"
            << "4294967296.03381" << Look::medium_entry << "4294967296.03381";
    QTest::newRow("x² then edited") << "1 2 x² ⌫ ⁺/₋"
                                    << "-14" << Look::large_entry << "-14";
    QTest::newRow("⁺/₋ on a result, then x²") << "5 + 3 = ⁺/₋ x²"
                                              << "-64" << Look::large_entry << "-64";
    QTest::newRow("% then extended") << "2 0 0 - 1 0 % + 2 0 %"
                                     << "216" << Look::large_entry << "216";

    QTest::newRow("unknown caption at start") << "?"
                                              << "0" << Look::large_entry << "";
    QTest::newRow("unknown caption on an entry") << "5 + ?"
                                                 << "5+" << Look::large_entry << "5+";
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
// what a result key computed, what C, ⌫ and ⁺/₋ left, and that a full display dropped
// the key.
void TestKeypad::announcements_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Announcement>("announcement");

    QTest::newRow("typed") << "5 + 3" << Announcement::nothing;
    QTest::newRow("C") << "5 C" << Announcement::display;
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

// A spoken form, with the calculator's words named in braces: {minus}, or {trillion:125}
// for the form of the word that follows a count of 125.
QString said(QString form)
{
    for (const SpokenWord word : values_of<SpokenWord>())
        form.replace(u'{' + QLatin1String(name_of(word)) + u'}', text_of(word));
    for (const LargeUnit unit : values_of<LargeUnit>()) {
        const QRegularExpression count(u'{' + QLatin1String(name_of(unit))
                                       + QStringLiteral(R"(:(\d+)\})"));
        for (QRegularExpressionMatch match = count.match(form); match.hasMatch();
             match = count.match(form)) {
            form.replace(match.capturedStart(), match.capturedLength(),
                         text_of(unit, match.captured(1).toULongLong()));
        }
    }
    return form;
}

// What a listener writes down on hearing a spoken form: the display's characters, with
// each number as the digits of its value.
QString read_back(const QString &spoken)
{
    if (spoken == text_of(SpokenWord::blank))
        return {};
    const auto messages = values_of<Message>();
    if (std::any_of(messages.begin(), messages.end(),
                    [&spoken](Message message) { return spoken == text_of(message); }))
        return spoken;

    static const std::pair<SpokenWord, QString> symbols[] = {
        { SpokenWord::floor_divided_by, QStringLiteral("÷÷") },
        { SpokenWord::times, QStringLiteral("×") },
        { SpokenWord::divided_by, QStringLiteral("÷") },
        { SpokenWord::to_the_power, QStringLiteral("××") },
        { SpokenWord::plus, QStringLiteral("+") },
        { SpokenWord::minus, QStringLiteral("-") },
        { SpokenWord::opening_bracket, QStringLiteral("(") },
        { SpokenWord::closing_bracket, QStringLiteral(")") },
        { SpokenWord::point, QStringLiteral(".") },
        { SpokenWord::infinity, QStringLiteral("inf") },
        { SpokenWord::not_a_number, QStringLiteral("nan") },
    };
    static const QRegularExpression integer(QStringLiteral(R"(^\d+$)"));
    static const QRegularExpression decimal(QStringLiteral(R"(^\d+(\.\d+)?$)"));
    static const QRegularExpression digit(QStringLiteral(R"(^\d$)"));

    const QStringList words = spoken.split(u' ');
    qsizetype at = 0;
    const auto next_is = [&](const QRegularExpression &pattern) {
        return at < words.size() && pattern.match(words[at]).hasMatch();
    };
    // The number of words of the phrase, if the words from here on begin with it.
    const auto phrase_here = [&](const QString &phrase) -> qsizetype {
        const QStringList phrase_words = phrase.split(u' ');
        return words.mid(at, phrase_words.size()) == phrase_words ? phrase_words.size() : 0;
    };

    QString text;
    while (at < words.size()) {
        if (const qsizetype length = phrase_here(text_of(SpokenWord::times_ten_to_the_power))) {
            at += length;
            text += u'e';
            QString sign;
            if (phrase_here(text_of(SpokenWord::minus)) != 0)
                sign = QStringLiteral("-");
            else if (phrase_here(text_of(SpokenWord::plus)) != 0)
                sign = QStringLiteral("+");
            at += sign.size();
            if (next_is(integer))
                text += (sign.isEmpty() ? QStringLiteral("+") : sign) + words[at++];
            else
                text += sign;
            continue;
        }
        bool was_symbol = false;
        for (const auto &[word, shown] : symbols) {
            if (const qsizetype length = phrase_here(text_of(word))) {
                at += length;
                text += shown;
                was_symbol = true;
                break;
            }
        }
        if (was_symbol)
            continue;
        if (next_is(decimal)) {
            // Counts of quadrillions and trillions, then the rest of the value.
            qulonglong above = 0;
            bool has_units = false;
            while (next_is(integer) && at + 1 < words.size()) {
                const qulonglong count = words[at].toULongLong();
                if (words[at + 1] == text_of(LargeUnit::quadrillion, count))
                    above += count * 1'000'000'000'000'000ULL;
                else if (words[at + 1] == text_of(LargeUnit::trillion, count))
                    above += count * 1'000'000'000'000ULL;
                else
                    break;
                has_units = true;
                at += 2;
            }
            QString rest = next_is(decimal) ? words[at++] : QStringLiteral("0");
            if (rest.contains(u'.')) {
                while (next_is(digit))
                    rest += words[at++];
            }
            if (has_units) {
                const qsizetype point = rest.indexOf(u'.');
                const QString whole = point < 0 ? rest : rest.left(point);
                rest = QString::number(above + whole.toULongLong())
                        + (point < 0 ? QString() : rest.mid(point));
            }
            text += rest;
            continue;
        }
        text += words[at++];
    }
    return text;
}

// The value a number's characters stand for, written one way: no zeros in front of the
// integer part or after the fraction, no bare point, no plus before an exponent.
QString value_of_number(const QString &number)
{
    static const QRegularExpression parts(
            QStringLiteral(R"(^(\d*)(?:\.(\d*))?(?:e([+-]?)(\d*))?$)"));
    const QRegularExpressionMatch match = parts.match(number);
    QString whole = match.captured(1);
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    QString fraction = match.captured(2);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString value = (whole.isEmpty() ? QStringLiteral("0") : whole)
            + (fraction.isEmpty() ? QString() : u'.' + fraction);
    if (!match.hasCaptured(3))
        return value;
    QString power = match.captured(4);
    while (power.size() > 1 && power.startsWith(u'0'))
        power.remove(0, 1);
    // An exponent cut after its sign keeps the sign: it is all there is of the exponent.
    const QString sign =
            match.captured(3) == u"+" && !power.isEmpty() ? QString() : match.captured(3);
    return value + u'e' + sign + power;
}

// A display text in pieces: each number as its value, each other character as it is.
QStringList pieces_of(const QString &text)
{
    static const QRegularExpression piece(QStringLiteral(R"((\d+\.?\d*|\.\d+)(e[+-]?\d*)?|.)"));
    QStringList pieces;
    for (const QRegularExpressionMatch &match : piece.globalMatch(text)) {
        pieces << (match.hasCaptured(1) ? value_of_number(match.captured()) : match.captured());
    }
    return pieces;
}

// A value is said in the fewest words, in words a Russian voice reads right; every
// other character the keys make has a word of its own; a message is said as it shows.
void TestKeypad::spoken_forms_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("integer") << "5 + 3 ="
                             << "8"
                             << "8";
    QTest::newRow("zeros after the point") << "5 0 + 1 0 %"
                                           << "55.0000000000000"
                                           << "55";
    QTest::newRow("zeros after other digits") << "0 . 1 + 0 . 2 ="
                                              << "0.30000000000000"
                                              << "0.3";
    QTest::newRow("digits after the point one by one") << "5 + 3 %"
                                                       << "5.15"
                                                       << "5.1 5";
    QTest::newRow("zeros in front") << "0 1 2 3 . 4"
                                    << "0123.4"
                                    << "123.4";
    QTest::newRow("twelve digits, zeros in front") << "0 0 0 0 0 0 0 0 0 0 1 2"
                                                   << "000000000012"
                                                   << "12";
    QTest::newRow("zeros after the point inside an expression") << "5 . 0 0 + 1"
                                                                << "5.00+1" << said("5 {plus} 1");
    QTest::newRow("a zero after the point before an operator") << "5 . 0 × 2"
                                                               << "5.0×2" << said("5 {times} 2");
    QTest::newRow("a point with nothing after it") << "2 ."
                                                   << "2." << said("2 {point}");
    QTest::newRow("a point with nothing before it") << ". 4 6"
                                                    << ".46" << said("{point} 4 6");
    QTest::newRow("a point and zeros") << ". 6 0"
                                       << ".60" << said("{point} 6");
    QTest::newRow("a point alone") << "."
                                   << "." << said("{point}");
    QTest::newRow("zeros after a point alone") << ". 0 0"
                                               << ".00" << said("{point} 0");
    QTest::newRow("a point after zeros after a point") << "5 . 0 0 ."
                                                       << "5.00." << said("5.0 {point}");
    QTest::newRow("points in a row") << "6 - . . 8"
                                     << "6-..8" << said("6 {minus} {point} {point} 8");
    QTest::newRow("minus") << "5 ⁺/₋"
                           << "-5" << said("{minus} 5");
    QTest::newRow("minus and a point") << ". 5 ⁺/₋"
                                       << "-.5" << said("{minus} {point} 5");
    QTest::newRow("minus alone") << "⁺/₋"
                                 << "-" << said("{minus}");
    QTest::newRow("exponent") << "2 × × 6 4 ="
                              << "1.8446744074e+19"
                              << said("1.8 4 4 6 7 4 4 0 7 4 {times_ten_to_the_power} 19");
    QTest::newRow("power of ten") << "1 0 × × 3 0 0 ="
                                  << "1e+300" << said("1 {times_ten_to_the_power} 300");
    QTest::newRow("negative exponent")
            << "1 ÷ 4 0 0 0 0 0 ="
            << "2.5e-06" << said("2.5 {times_ten_to_the_power} {minus} 6");
    QTest::newRow("negative power of ten")
            << "1 ÷ 1 0 0 0 0 0 ⁺/₋ ="
            << "-1e-05" << said("{minus} 1 {times_ten_to_the_power} {minus} 5");
    QTest::newRow("exponent cut after its sign")
            << "2 × × 6 4 = ⌫ ⌫"
            << "1.8446744074e+" << said("1.8 4 4 6 7 4 4 0 7 4 {times_ten_to_the_power} {plus}");
    QTest::newRow("exponent cut after the e") << "1 ÷ 4 0 0 0 0 0 = ⌫ ⌫ ⌫"
                                              << "2.5e" << said("2.5 {times_ten_to_the_power}");
    QTest::newRow("infinity") << "1 0 × × 3 0 0 = × 1 0 0 0 0 0 0 0 0 = × 1 0 0 ="
                              << "inf" << said("{infinity}");
    QTest::newRow("minus infinity") << "1 0 × × 3 0 0 = × 1 0 0 0 0 0 0 0 0 = × 1 0 0 = ⁺/₋"
                                    << "-inf" << said("{minus} {infinity}");
    QTest::newRow("long integer") << "2 × × 5 0 ="
                                  << "1125899906842624"
                                  << said("1 {quadrillion:1} 125 {trillion:125} 899906842624");
    QTest::newRow("long integer, few units")
            << "3 × × 3 3 ="
            << "5559060566555523" << said("5 {quadrillion:5} 559 {trillion:559} 60566555523");
    QTest::newRow("long integer, round") << "1 0 × × 1 5 ="
                                         << "1000000000000000" << said("1 {quadrillion:1}");
    QTest::newRow("long integer part") << "1 0 × × 1 4 + 0 . 5 ="
                                       << "100000000000000." << said("100 {trillion:100} {point}");
    QTest::newRow("expression") << "⁺/₋ 5 - 3 × 2 ÷ 4"
                                << "-5-3×2÷4"
                                << said("{minus} 5 {minus} 3 {times} 2 {divided_by} 4");
    QTest::newRow("power and floor quotient")
            << "2 × × 3 ÷ ÷ 2"
            << "2××3÷÷2" << said("2 {to_the_power} 3 {floor_divided_by} 2");
    QTest::newRow("brackets") << "( 1 . 5 + 2 ) × 3"
                              << "(1.5+2)×3"
                              << said("{opening_bracket} 1.5 {plus} 2 {closing_bracket} {times} 3");
    QTest::newRow("expression after an exponent")
            << "1 0 . 0 × × 1 6 = + 5"
            << "1e+16+5" << said("1 {times_ten_to_the_power} 16 {plus} 5");
    QTest::newRow("message") << "5 ÷ 0 =" << division_by_zero << division_by_zero;
    QTest::newRow("blank") << "C"
                           << "" << said("{blank}");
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
    QCOMPARE(pieces_of(read_back(spoken)), pieces_of(display));
}

// Whatever random presses bring to the display, a listener writes down what it shows
// from its spoken form: the same characters, and for each number the same value.
void TestKeypad::spoken_form_reads_back_as_the_display()
{
    const quint64 seed = KeyPicker::seed_for_this_run();
    qInfo("seed %llu (replay with RANDOM_PRESSES_SEED=%llu)", seed, seed);
    KeyPicker picker(seed);
    Keypad keypad;
    QStringList recent;
    for (int press = 1; press <= 20'000; ++press) {
        const QString caption = picker.next();
        recent.append(caption);
        if (recent.size() > 20)
            recent.removeFirst();
        const QString display = keypad.press(caption).text;
        const QString spoken = spoken_form(display);
        QVERIFY2(pieces_of(read_back(spoken)) == pieces_of(display),
                 qPrintable(QString("seed %1, press %2, keys ending ...%3: «%4» said «%5»")
                                    .arg(seed)
                                    .arg(press)
                                    .arg(recent.join(u' '), display, spoken)));
    }
}

// After a result too long for the display, the value stays whole until a key changes
// the display; an empty full text stands for none.
void TestKeypad::fitted_result_keeps_its_full_value_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("full");

    const QString power = "2 × × 1 0 0 =";
    const QString power_digits = "1267650600228229401496703205376";
    QTest::newRow("integer in exponent form") << power << power_digits;
    QTest::newRow("negative integer") << "⁺/₋ 2 × × 6 4 ="
                                      << "-18446744073709551616";
    QTest::newRow("real cut") << "0 . 1 + 0 . 2 ="
                              << "0.30000000000000004";
    QTest::newRow("real cut, repeating") << "1 ÷ 3 ="
                                         << "0.3333333333333333";
    QTest::newRow("real in exponent form") << "2 . 0 × × 1 0 0 ="
                                           << "1.2676506002282294e+30";
    QTest::newRow("x² keeps .0") << "1 2 3 4 5 6 7 8 . 0 x²"
                                 << "152415765279684.0";
    QTest::newRow("²√x") << "2 ²√x"
                         << "1.4142135623730951";
    QTest::newRow("%") << "1 0 0 + 1 0 %"
                       << "110.00000000000001";
    QTest::newRow("a new fitted result replaces it") << power + " x²"
                                                     << "1.6069380441874202e+60";

    QTest::newRow("integer that fits") << "2 × × 1 0 ="
                                       << "";
    QTest::newRow("sixteen characters fit") << "9 9 9 9 9 9 9 9 x²"
                                            << "";
    QTest::newRow("trimmed to fit") << "1 0 . 0 × × 1 5 ="
                                    << "";
    QTest::newRow("exponent form that fits") << "1 0 . 0 × × 1 6 ="
                                             << "";
    QTest::newRow("message") << "5 ÷ 0 ="
                             << "";
    QTest::newRow("typed") << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7"
                           << "";
    for (const char *key : { "C", "⌫", "=", "%" })
        QTest::addRow("gone after %s", key) << power + u' ' + QString::fromUtf8(key) << "";
    // The fitted result fills the display, which then drops a typed key or a minus.
    for (const char *key : { "1", "+", "⁺/₋", "?" })
        QTest::addRow("kept while %s changes nothing", key)
                << power + u' ' + QString::fromUtf8(key) << power_digits;
    // A negative result: % finds no sign that is an operator, and computes nothing.
    QTest::newRow("kept while % computes nothing") << "0 - 2 × × 6 4 = %"
                                                   << "-18446744073709551616";
}

void TestKeypad::fitted_result_keeps_its_full_value()
{
    QFETCH(QString, keys);
    QFETCH(QString, full);

    Keypad keypad;
    const QString shown = press_all(keypad, keys).text;
    const std::optional<FullValue> &value = keypad.full_value();
    QCOMPARE(value ? value->text() : QString(), full);
    // The next key works on the text as shown.
    if (value)
        QCOMPARE(keypad.entry(), shown);
}

void TestKeypad::full_value_of_a_million_digits()
{
    Keypad keypad;
    QCOMPARE(press_all(keypad, "1 0 × × 9 9 9 9 9 9 =").text, "1e+999999");
    QVERIFY(keypad.full_value());
    const QString digits = keypad.full_value()->text();
    QCOMPARE(digits.size(), 1000000);
    QVERIFY(digits.startsWith("10"));
    QCOMPARE(digits.count(u'0'), 999999);
}

// A glance shows the whole value up to 40 digits; beyond, its first 40 and how many
// it has, grouped by thousands.
void TestKeypad::full_value_at_a_glance_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("glance");

    const QString forty_digits = QString(40, u'9');
    const QString first_forty_of_a_power_of_ten = "1" + QString(39, u'0') + u'…';
    QTest::newRow("real") << "0 . 1 + 0 . 2 ="
                          << "0.30000000000000004";
    QTest::newRow("forty digits") << "1 0 × × 4 0 - 1 =" << forty_digits;
    QTest::newRow("forty-one digits")
            << "1 0 × × 4 0 =" << first_forty_of_a_power_of_ten + u'\n' + digit_count_text(41);
    QTest::newRow("negative") << "⁺/₋ 1 0 × × 4 0 ="
                              << u'-' + first_forty_of_a_power_of_ten + u'\n'
                    + digit_count_text(41);
    QTest::newRow("a million digits")
            << "1 0 × × 9 9 9 9 9 9 ="
            << first_forty_of_a_power_of_ten + u'\n' + digit_count_text(1000000);
}

void TestKeypad::full_value_at_a_glance()
{
    QFETCH(QString, keys);
    QFETCH(QString, glance);

    Keypad keypad;
    press_all(keypad, keys);
    QVERIFY(keypad.full_value());
    QCOMPARE(keypad.full_value()->glance(), glance);
}

void TestKeypad::digit_count_is_grouped_by_thousands()
{
    QVERIFY(digit_count_text(1000000).endsWith(QString::fromUtf8("1\u00a0000\u00a0000")));
    QVERIFY(digit_count_text(954242).endsWith(QString::fromUtf8("954\u00a0242")));
    QVERIFY(digit_count_text(41).endsWith(QString::fromUtf8(" 41")));
}

// However far a result key gets before memory runs out, the display shows the error
// message and the entry empties; with memory enough, the key computes as usual. Each
// press runs on a thread of its own, where the evaluator's memory is not yet reserved.
void TestKeypad::memory_running_out_is_an_error_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("result_key");

    // Entries too long for a string's own room: reading them allocates.
    QTest::newRow("=") << "1 2 3 4 5 6 7 × 8 9 1 2 3 4 5 6"
                       << "=";
    QTest::newRow("x²") << "1 2 3 4 5 6 7 × 8 9 1 2 3 4 5 6"
                        << "x²";
    QTest::newRow("²√x") << "1 2 3 4 5 6 7 × 8 9 1 2 3 4 5 6"
                         << "²√x";
    QTest::newRow("% on") << "1 2 3 4 5 6 7 + 8 9 1 2 3 4 5 6"
                          << "%";
    QTest::newRow("% off") << "1 2 3 4 5 6 7 - 8 9 1 2 3 4 5 6"
                           << "%";
}

void TestKeypad::memory_running_out_is_an_error()
{
    QFETCH(QString, keys);
    QFETCH(QString, result_key);

    Keypad with_memory_enough;
    press_all(with_memory_enough, keys);
    const Keypad::Display computed = with_memory_enough.press(result_key);
    QVERIFY(computed.look != Look::message);

    for (long allowed = 0;; ++allowed) {
        Keypad keypad;
        press_all(keypad, keys);
        Keypad::Display shown;
        bool ran_out = false;
        std::thread([&] {
            allocations_left = allowed;
            shown = keypad.press(result_key);
            ran_out = allocation_refused;
        }).join();
        if (!ran_out) {
            QVERIFY2(allowed > 0, "the key allocates nothing: no allocation was refused");
            QCOMPARE(shown.text, computed.text);
            break;
        }
        const QString when = QString("with %1 allocations").arg(allowed);
        QVERIFY2(shown.text == error && shown.look == Look::message
                         && shown.announcement == Announcement::display,
                 qPrintable(when + ", the display shows " + shown.text));
        QVERIFY2(keypad.entry().isEmpty(), qPrintable(when + ", the entry is " + keypad.entry()));
        QVERIFY2(keypad.failure() && keypad.failure()->reason == FailureReason::out_of_memory,
                 qPrintable(when + ", the reason is another"));
    }
}

// A result key that shows a message tells why, and where in the entry it was evaluated
// from: the characters [at, at + length) and what the display showed there.
void TestKeypad::failure_tells_why_and_where_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");
    QTest::addColumn<FailureReason>("reason");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("part");
    const auto fails = [](const char *name, const QString &keys, FailureReason reason, int at,
                          int length, const QString &part = {}) {
        QTest::newRow(name) << keys << error << reason << at << length << part;
    };
    // Each reason that keys can reach.
    fails("nothing to compute", "=", FailureReason::nothing_to_compute, 0, 0);
    fails("bracket never closed", "( 1 + 2 =", FailureReason::unclosed_bracket, 4, 0);
    fails("bracket never opened", "1 ) + 2 =", FailureReason::unopened_bracket, 1, 1, ")");
    fails("empty brackets", "1 + ( ) =", FailureReason::empty_brackets, 2, 2, "()");
    fails("nothing after ×", "5 + × 3 =", FailureReason::missing_operand, 1, 1, "+");
    fails("nothing after a power", "2 × × =", FailureReason::missing_operand, 1, 2, "××");
    fails("nothing before ÷", "÷ 5 =", FailureReason::missing_left_operand, 0, 1, "÷");
    fails("two points", "1 . 2 . 3 =", FailureReason::extra_point, 3, 1, ".");
    fails("point without digits", "1 + . =", FailureReason::lone_point, 2, 1, ".");
    fails("exponent cut by ⌫", "1 0 . 0 × × 1 6 = ⌫ ⌫ =", FailureReason::cut_exponent, 0, 3, "1e+");
    fails("leading zero", "0 5 + 1 =", FailureReason::leading_zero, 0, 2, "05");
    fails("number after a bracket", "( 2 ) 3 =", FailureReason::missing_operator, 3, 1, "3");
    fails("bracket after a bracket", "( 2 ) ( 3 ) =", FailureReason::call_of_non_function, 3, 1,
          "(");
    fails("unknown name typed on after infinity",
          "1 0 . 0 × × 3 0 8 × 1 0 = 5 =", FailureReason::unknown_name, 0, 4, "inf5");
    fails("infinity squared", "1 0 . 0 × × 3 0 8 × 1 0 = x²", FailureReason::not_finite, 0, 3,
          "inf");
    fails("root of a negative number", "⁺/₋ 4 ²√x", FailureReason::negative_square_root, 0, 2,
          "sqrt");
    fails("integer beyond the bound", "9 × × 9 × × 9 =", FailureReason::integer_too_large, 1, 2,
          "××");
    fails("integer too large for a real",
          "1 . 5 × 1 0 × × 4 0 0 =", FailureReason::too_large_for_real, 3, 1, "×");
    fails("real power too large", "1 0 . 0 × × 4 0 0 =", FailureReason::real_power_too_large, 4, 2,
          "××");
    fails("fractional power of a negative real",
          "( - 8 . 0 ) × × 0 . 5 =", FailureReason::power_not_real, 6, 2, "××");
    fails("% without a sign", "5 0 %", FailureReason::percent_without_sign, 2, 0);
    fails("% on a piece that ends in ×", "2 × + 1 0 %",
          FailureReason::percent_piece_ends_in_operator, 1, 1, "×");
    fails("% on a percentage that ends in ÷", "2 + 1 0 ÷ %",
          FailureReason::percent_piece_ends_in_operator, 4, 1, "÷");
    // The formulas of x², ²√x and % tell their own places as places in the entry.
    fails("x² after an operator", "5 + x²", FailureReason::missing_operand, 1, 1, "+");
    fails("x² on an open bracket", "( 5 x²", FailureReason::unclosed_bracket, 2, 0);
    fails("²√x on an open bracket", "( 5 ²√x", FailureReason::unclosed_bracket, 2, 0);
    fails("²√x on nothing", "²√x", FailureReason::nothing_to_compute, 0, 0);
    fails("% with nothing after +", "5 + %", FailureReason::missing_operand, 1, 1, "+");
    fails("% with a bracket never closed", "( 5 - 2 %", FailureReason::unclosed_bracket, 4, 0);
    QTest::newRow("division by zero") << "1 + 1 ÷ 0 =" << division_by_zero
                                      << FailureReason::division_by_zero << 3 << 1 << "÷";
    QTest::newRow("zero to a negative power")
            << "0 × × - 1 =" << division_by_zero << FailureReason::zero_to_negative_power << 1 << 2
            << "××";
    QTest::newRow("% of a share divided by zero")
            << "5 - 1 ÷ 0 %" << division_by_zero << FailureReason::division_by_zero << 3 << 1
            << "÷";
}

void TestKeypad::failure_tells_why_and_where()
{
    QFETCH(QString, keys);
    QFETCH(QString, message);
    QFETCH(FailureReason, reason);
    QFETCH(int, at);
    QFETCH(int, length);
    QFETCH(QString, part);

    Keypad keypad;
    const Keypad::Display shown = press_all(keypad, keys);
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.look, Look::message);
    QVERIFY(keypad.failure());
    const Keypad::Failure &failure = *keypad.failure();
    QCOMPARE(failure.reason, reason);
    QCOMPARE(failure.at, at);
    QCOMPARE(failure.length, length);
    if (!part.isEmpty())
        QCOMPARE(failure.part, part);
    QCOMPARE(failure.note(), text_of(reason, part));

    // Until a key changes the display.
    QCOMPARE(keypad.press(u"?").text, message);
    QVERIFY(keypad.failure());
    QCOMPARE(keypad.press(u"7").text, u"7");
    QVERIFY(!keypad.failure());
}

// A pasted text is typed as its keys would be, after what the entry holds, and all of
// it or nothing: a character that no key types, or a text too long for the display,
// changes nothing and says why.
void TestKeypad::paste_types_its_keys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("display");
    // Empty when the paste is typed.
    QTest::addColumn<QString>("refusal");

    const QString too_long = text_of(Refusal::paste_too_long);
    const auto no_key_for = [](const char16_t *character) {
        return text_of(Refusal::no_key_for_character, QStringView(character));
    };
    QTest::newRow("expression") << ""
                                << "(1.5+2)-3"
                                << "(1.5+2)-3"
                                << "";
    QTest::newRow("with =") << ""
                            << "5+3="
                            << "8"
                            << "";
    QTest::newRow("after the entry") << "1 2"
                                     << "+3"
                                     << "12+3"
                                     << "";
    QTest::newRow("after a result, as typing") << "5 + 3 ="
                                               << "1"
                                               << "81"
                                               << "";
    QTest::newRow("after a message") << "1 ÷ 0 ="
                                     << "7"
                                     << "7"
                                     << "";
    QTest::newRow("keyboard's signs") << ""
                                      << "6*7/2−1"
                                      << "6×7÷2-1"
                                      << "";
    QTest::newRow("keys' signs") << ""
                                 << "6×7÷2"
                                 << "6×7÷2"
                                 << "";
    QTest::newRow("decimal comma") << ""
                                   << "3,5"
                                   << "3.5"
                                   << "";
    QTest::newRow("** is ××") << ""
                              << "2**10="
                              << "1024"
                              << "";
    QTest::newRow("^ is ××") << ""
                             << "2^10="
                             << "1024"
                             << "";
    QTest::newRow(": is ÷, as Russian writes it") << ""
                                                  << "6:2="
                                                  << "3"
                                                  << "";
    QTest::newRow("// is ÷÷") << ""
                              << "7//2="
                              << "3"
                              << "";
    QTest::newRow("%") << ""
                       << "50+10%"
                       << "55.0000000000000"
                       << "";
    QTest::newRow("spaces") << ""
                            << " 1 000 000 "
                            << "1000000"
                            << "";
    QTest::newRow("no-break spaces") << "" << u"1\u00A0000\u202F000"_qs << "1000000"
                                     << "";
    QTest::newRow("thin spaces") << "" << u"1\u2009000"_qs << "1000"
                                 << "";
    QTest::newRow("line feed at the end") << ""
                                          << "42\n"
                                          << "42"
                                          << "";
    QTest::newRow("' between digits") << ""
                                      << "1'000'000"
                                      << "1000000"
                                      << "";
    QTest::newRow("exponent form") << ""
                                   << "1.2676506002e+30"
                                   << "1.2676506002e+30"
                                   << "";
    QTest::newRow("exponent without a sign") << ""
                                             << "2e5×3"
                                             << "2e5×3"
                                             << "";
    QTest::newRow("nothing but spaces") << "5"
                                        << "  "
                                        << "5"
                                        << "";
    QTest::newRow("sixteen characters") << ""
                                        << "1234567890123456"
                                        << "1234567890123456"
                                        << "";

    QTest::newRow("seventeen characters") << ""
                                          << "12345678901234567"
                                          << "0" << too_long;
    QTest::newRow("too long after the entry") << "1 2 3"
                                              << "45678901234567"
                                              << "123" << too_long;
    QTest::newRow("too long after its =") << ""
                                          << "5=1234567890123456"
                                          << "0" << too_long;
    QTest::newRow("exponent past the edge") << "1 2 3 4 5 6 7 8 9 0 1 2 3 4"
                                            << "5e+5"
                                            << "12345678901234" << too_long;
    QTest::newRow("letter") << "5"
                            << "+x"
                            << "5" << no_key_for(u"x");
    QTest::newRow("letter after a long text") << ""
                                              << "12345678901234567890a"
                                              << "0" << no_key_for(u"a");
    QTest::newRow("keyboard's shortcut for x²") << ""
                                                << "2q"
                                                << "0" << no_key_for(u"q");
    QTest::newRow("capital E") << ""
                               << "1E+5"
                               << "0" << no_key_for(u"E");
    QTest::newRow("e with a sign and no digits, as ⌫ leaves it") << ""
                                                                 << "1e+"
                                                                 << "1e+"
                                                                 << "";
    QTest::newRow("keys typed after a cut exponent") << ""
                                                     << "1e(2"
                                                     << "1e(2"
                                                     << "";
    QTest::newRow("exponent after the point") << ""
                                              << "1.e5="
                                              << "100000"
                                              << "";
    QTest::newRow("exponent, spaces and a sum") << ""
                                                << "5e3 + 2="
                                                << "5002"
                                                << "";
    QTest::newRow("exponent and the keyboard's times") << ""
                                                       << "2e5*3"
                                                       << "2e5×3"
                                                       << "";
    QTest::newRow("an exponent for each number") << ""
                                                 << "1e+5-2e-3"
                                                 << "1e+5-2e-3"
                                                 << "";
    QTest::newRow("letter after an exponent") << ""
                                              << "1e5 a"
                                              << "0" << no_key_for(u"a");
    QTest::newRow("second exponent") << ""
                                     << "1e+1e+1"
                                     << "0" << no_key_for(u"e");
    QTest::newRow("second exponent with two digits") << ""
                                                     << "1e+10e+10"
                                                     << "0" << no_key_for(u"e");
    QTest::newRow("second exponent after a point") << ""
                                                   << "1e+05.5e+05"
                                                   << "0" << no_key_for(u"e");
    QTest::newRow("second exponent after the entry's") << "2 × × 1 0 0 = ⌫"
                                                       << "0e5"
                                                       << "1.2676506002e+3" << no_key_for(u"e");
    QTest::newRow("e after a point alone") << ""
                                           << ".e5"
                                           << "0" << no_key_for(u"e");
    QTest::newRow("e first") << ""
                             << "e5"
                             << "0" << no_key_for(u"e");
    QTest::newRow("e after the entry's digits") << "5"
                                                << "e5"
                                                << "5e5"
                                                << "";
    QTest::newRow("Arabic-Indic digits in an exponent") << ""
                                                        << "1e+٣٣"
                                                        << "0" << no_key_for(u"٣");
    QTest::newRow("full-width digit in an exponent") << ""
                                                     << "1e+５"
                                                     << "0" << no_key_for(u"５");
    QTest::newRow("Bengali digit after an exponent") << ""
                                                     << "9e+277২"
                                                     << "0" << no_key_for(u"২");
    QTest::newRow("' after the last digit") << ""
                                            << "5'"
                                            << "0" << no_key_for(u"'");
    QTest::newRow("' before a sign") << ""
                                     << "12'+3="
                                     << "0" << no_key_for(u"'");
    QTest::newRow("emoji, both halves")
            << "" << u"5\U0001F600"_qs << "0" << no_key_for(u"\U0001F600");
    QTest::newRow("zero-width space, soft hyphen, byte order mark, word joiner")
            << "" << u"\uFEFF1\u200B000\u00AD000\u2060"_qs << "1000000"
            << "";
    QTest::newRow("direction marks and isolates")
            << "" << u"\u200E\u20665\u2069+\u200F2\u202A\u202C"_qs << "5+2"
            << "";
    QTest::newRow("direction override, which reverses what is seen")
            << "" << u"\u202E21"_qs << "0" << no_key_for(u"\u202E");
    QTest::newRow("inf") << ""
                         << "-inf"
                         << "-inf"
                         << "";
    QTest::newRow("nan cut and typed on") << ""
                                          << "na+2"
                                          << "na+2"
                                          << "";
    QTest::newRow("inf after the entry") << "5 +"
                                         << "inf"
                                         << "5+" << no_key_for(u"i");
    QTest::newRow("inf after a result") << "5 ="
                                        << "inf"
                                        << "5" << no_key_for(u"i");
    QTest::newRow("infinity") << ""
                              << "infinity"
                              << "0" << no_key_for(u"i");
    QTest::newRow("message") << ""
                             << "Ошибка"
                             << "0" << no_key_for(u"О");
    QTest::newRow("' not between digits") << ""
                                          << "'5'"
                                          << "0" << no_key_for(u"'");
    QTest::newRow("a caption that is no character of an expression") << ""
                                                                     << "⌫"
                                                                     << "0" << no_key_for(u"⌫");
}

void TestKeypad::paste_types_its_keys()
{
    QFETCH(QString, keys);
    QFETCH(QString, pasted);
    QFETCH(QString, display);
    QFETCH(QString, refusal);

    Keypad keypad;
    press_all(keypad, keys);
    const QString entry_before = keypad.entry();
    const std::variant<Keypad::Display, Keypad::PasteRefused> outcome = keypad.paste(pasted);
    if (const auto *refused = std::get_if<Keypad::PasteRefused>(&outcome)) {
        QCOMPARE(text_of(refused->refusal, refused->character), refusal);
        QCOMPARE(keypad.entry(), entry_before);
        QCOMPARE(keypad.press(u"?").text, display);
        return;
    }
    QVERIFY2(refusal.isEmpty(), "the paste was typed");
    const auto &shown = std::get<Keypad::Display>(outcome);
    QCOMPARE(shown.text, display);
    QCOMPARE(shown.announcement,
             pasted.trimmed().isEmpty() ? Announcement::nothing : Announcement::display);
}

// What the display shows, copied, pastes back after C as the same display, in every
// shape a display takes.
void TestKeypad::copied_display_pastes_back_data()
{
    QTest::addColumn<QString>("keys");

    QTest::newRow("integer") << "2 × × 1 0 =";
    QTest::newRow("real") << "1 ÷ 3 =";
    QTest::newRow("exponent form") << "2 × × 1 0 0 =";
    QTest::newRow("negative exponent") << "1 ÷ 2 × × 6 0 =";
    QTest::newRow("negative") << "0 - 2 × × 6 4 =";
    QTest::newRow("negative real") << "⁺/₋ 2 ÷ 3 =";
    QTest::newRow("expression") << "( 1 + 2 ) × 3 ÷ 4 - 5";
    QTest::newRow("exponent cut to its e") << "2 × × 1 0 0 = ⌫ ⌫ ⌫";
    QTest::newRow("exponent cut to its sign") << "2 × × 6 4 = ⌫ ⌫";
    QTest::newRow("a minus after a cut exponent") << "1 0 ÷ 3 ÷ 1 0 × × 6 = ⌫ ⌫ -";
    QTest::newRow("keys after a cut exponent") << "2 × × 1 0 0 = ⌫ ⌫ ⌫ ( 2";
    QTest::newRow("digits after an exponent cut to its e") << "1 0 × × 2 0 = ⌫ ⌫ ⌫ 5";
    QTest::newRow("a point after an exponent") << "1 0 × × 2 0 = . 5";
    QTest::newRow("inf") << "1 0 × × 3 0 0 = × 9 9 9 9 9 9 9 9 9 =";
    QTest::newRow("-inf cut, typed on") << "1 0 × × 3 0 0 = × 9 9 9 9 9 9 9 9 9 = ⁺/₋ ⌫ + 2";
    QTest::newRow("-nan") << "1 0 × × 3 0 0 = × 1 0 × × 3 0 0 × 0 = ⁺/₋";
}

void TestKeypad::copied_display_pastes_back()
{
    QFETCH(QString, keys);

    Keypad keypad;
    const QString copied = press_all(keypad, keys).text;
    static_cast<void>(keypad.press(u"C"));
    const std::variant<Keypad::Display, Keypad::PasteRefused> outcome = keypad.paste(copied);
    QVERIFY(std::holds_alternative<Keypad::Display>(outcome));
    QCOMPARE(std::get<Keypad::Display>(outcome).text, copied);
    QCOMPARE(keypad.entry(), copied);
}

// Whatever keys leave on the display pastes back after C as the same display; so does
// every piece of it that ⌫ leaves (1e, 1e+ of 1e+30). A message is no entry, and is
// not pasted.
void TestKeypad::every_display_of_random_keys_pastes_back()
{
    const quint64 seed = KeyPicker::seed_for_this_run();
    qInfo("seed %llu (replay with RANDOM_PRESSES_SEED=%llu)", seed, seed);
    KeyPicker picker(seed);
    Keypad keypad;
    QStringList recent;
    for (int press = 1; press <= 10'000; ++press) {
        const QString caption = picker.next();
        recent.append(caption);
        if (recent.size() > 20)
            recent.removeFirst();
        const Keypad::Display shown = keypad.press(caption);
        if (shown.look == Look::message)
            continue;
        for (qsizetype length = 1; length <= shown.text.size(); ++length) {
            const QString copied = shown.text.first(length);
            Keypad cleared;
            const std::variant<Keypad::Display, Keypad::PasteRefused> outcome =
                    cleared.paste(copied);
            const auto *pasted = std::get_if<Keypad::Display>(&outcome);
            QVERIFY2(pasted && pasted->text == copied && cleared.entry() == copied,
                     qPrintable(QString("seed %1, press %2, keys ending ...%3: «%4» pasted "
                                        "back as «%5»")
                                        .arg(seed)
                                        .arg(press)
                                        .arg(recent.join(u' '), copied,
                                             pasted ? pasted->text : QString("a refusal"))));
        }
    }
}

void TestKeypad::million_digits_are_too_long_to_paste()
{
    Keypad keypad;
    const QString digits = u'1' + QString(999999, u'0');
    const auto outcome = keypad.paste(digits);
    QVERIFY(std::holds_alternative<Keypad::PasteRefused>(outcome));
    QCOMPARE(std::get<Keypad::PasteRefused>(outcome).refusal, Refusal::paste_too_long);
    QCOMPARE(keypad.entry(), QString());
}

// A step back takes the calculator to where it was before the last key that changed it,
// or the last paste, and a redo comes back; keys that changed nothing are no steps.
// The anchor and the caret that an undo leaves on the display, if it places them.
using SelectedPlace = std::optional<std::pair<qsizetype, qsizetype>>;

// After a failed result, the place where the expression failed is selected, or the caret
// stands at it where it is between characters (a bracket missing at the end).
void TestKeypad::undo_takes_back_one_step_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("full");
    QTest::addColumn<SelectedPlace>("selected");

    const SelectedPlace no_caret;
    const auto selected = [](qsizetype anchor, qsizetype caret) {
        return SelectedPlace(std::pair(anchor, caret));
    };
    const auto caret_at = [&selected](qsizetype place) { return selected(place, place); };
    QTest::newRow("typed key") << "1 2 + 3" << QString() << "12+" << QString() << no_caret;
    QTest::newRow("C") << "1 2 + 3 C" << QString() << "12+3" << QString() << no_caret;
    QTest::newRow("⌫") << "1 2 ⌫" << QString() << "12" << QString() << no_caret;
    QTest::newRow("⁺/₋") << "5 ⁺/₋" << QString() << "5" << QString() << no_caret;
    QTest::newRow("result") << "2 + 3 =" << QString() << "2+3" << QString() << no_caret;
    QTest::newRow("failed result")
            << "( 1 + 2 =" << QString() << "(1+2" << QString() << caret_at(4);
    QTest::newRow("division by zero")
            << "1 ÷ 0 =" << QString() << "1÷0" << QString() << selected(1, 2);
    QTest::newRow("failed x²") << "5 + x²" << QString() << "5+" << QString() << selected(1, 2);
    QTest::newRow("fitted result back whole")
            << "2 × × 1 0 0 = ⌫" << QString() << "1.2676506002e+30"
            << "1267650600228229401496703205376" << no_caret;
    QTest::newRow("dropped key is no step") << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7" << QString()
                                            << "123456789012345" << QString() << no_caret;
    QTest::newRow("second C is no step") << "5 C C" << QString() << "5" << QString() << no_caret;
    QTest::newRow("first C blanks the opening 0")
            << "C" << QString() << "0" << QString() << no_caret;
    QTest::newRow("unknown caption is no step")
            << "5 ?" << QString() << "0" << QString() << no_caret;
    QTest::newRow("paste is one step") << "7 ×"
                                       << "12+3"
                                       << "7×" << QString() << no_caret;
    QTest::newRow("paste that fails is one step") << "7"
                                                  << "(1+2="
                                                  << "7" << QString() << no_caret;
    QTest::newRow("refused paste is no step") << "7 +"
                                              << "1234567890123456"
                                              << "7" << QString() << no_caret;
}

void TestKeypad::undo_takes_back_one_step()
{
    QFETCH(QString, keys);
    QFETCH(QString, pasted);
    QFETCH(QString, text);
    QFETCH(QString, full);
    QFETCH(SelectedPlace, selected);

    Keypad keypad;
    Keypad::Display shown = press_all(keypad, keys);
    if (!pasted.isEmpty()) {
        const std::variant<Keypad::Display, Keypad::PasteRefused> answer = keypad.paste(pasted);
        if (const auto *pasted_shown = std::get_if<Keypad::Display>(&answer))
            shown = *pasted_shown;
    }
    const Observed after(keypad, shown);

    // Undone, and undone again after a redo, the step comes back to the same state, with the
    // same place selected.
    const auto undo = [&] {
        const std::optional<Keypad::Restored> undone = keypad.undo();
        QVERIFY(undone);
        QCOMPARE(undone->display.text, text);
        QCOMPARE(keypad.entry(), text == "0" ? QString() : text);
        QCOMPARE(keypad.full_value() ? keypad.full_value()->text() : QString(), full);
        QCOMPARE(undone->display.announcement, Announcement::display);
        const std::optional<Keypad::Selection> selection = undone->selection;
        QCOMPARE(selection.has_value(), selected.has_value());
        if (selection) {
            QCOMPARE(selection->anchor, selected->first);
            QCOMPARE(selection->caret, selected->second);
        }
        QVERIFY(keypad.can_redo());
    };
    undo();
    if (QTest::currentTestFailed())
        return;

    const std::optional<Keypad::Restored> redone = keypad.redo();
    QVERIFY(redone);
    QCOMPARE(Observed(keypad, redone->display), after);
    QCOMPARE(redone->display.announcement, Announcement::display);
    QVERIFY(!keypad.can_redo());
    undo();
}

// Random keys, now and then steps back and forth, each run on a fresh keypad, against a
// timeline of what the calculator showed: after any of them, undoing every step kept (the
// last 100) returns every earlier state exactly, redoing them returns every later one, and
// a key that changes the calculator after an undo drops what could be redone.
void TestKeypad::undo_and_redo_walk_every_state()
{
    constexpr qsizetype steps_kept = 100;
    const quint64 seed = KeyPicker::seed_for_this_run();
    qInfo("Replay with RANDOM_PRESSES_SEED=%llu", seed);
    KeyPicker picker(seed);
    std::mt19937_64 random(seed);
    const auto up_to = [&random](int most) {
        return std::uniform_int_distribution<int>(0, most)(random);
    };
    for (int run = 0; run < 100; ++run) {
        Keypad keypad;
        QList<Observed> timeline{ Observed(keypad, Keypad::Display{ "0", Look::large_entry }) };
        qsizetype now = 0;
        const auto undo = [&] {
            const std::optional<Keypad::Restored> undone = keypad.undo();
            QCOMPARE(undone.has_value(), now > 0);
            if (undone)
                QCOMPARE(Observed(keypad, undone->display), timeline.at(--now));
        };
        const auto redo = [&] {
            const std::optional<Keypad::Restored> redone = keypad.redo();
            QCOMPARE(redone.has_value(), now < timeline.size() - 1);
            if (redone)
                QCOMPARE(Observed(keypad, redone->display), timeline.at(++now));
        };
        for (int action = up_to(400); action > 0; --action) {
            const int kind = up_to(99);
            if (kind < 85) {
                const Observed after(keypad, keypad.press(picker.next()));
                if (!(after == timeline.at(now))) {
                    timeline.remove(now + 1, timeline.size() - now - 1);
                    timeline.append(after);
                    if (timeline.size() > steps_kept + 1)
                        timeline.removeFirst();
                    now = timeline.size() - 1;
                }
            } else if (kind < 92) {
                for (int step = up_to(5); step > 0; --step)
                    undo();
            } else if (kind < 96) {
                for (int step = up_to(5); step > 0; --step)
                    redo();
            } else {
                while (now > 0 && !QTest::currentTestFailed())
                    undo();
                undo();
                while (now < timeline.size() - 1 && !QTest::currentTestFailed())
                    redo();
                redo();
            }
            if (QTest::currentTestFailed())
                return;
        }
    }
}

// A hundred steps back at most: the oldest ones go first. 5, then ⁺/₋ 121 times: a
// hundred undos come to -5, the sign after 21 of them.
void TestKeypad::history_keeps_the_latest_steps()
{
    Keypad keypad;
    static_cast<void>(keypad.press(u"5"));
    for (int toggle = 0; toggle < 121; ++toggle)
        static_cast<void>(keypad.press(u"⁺/₋"));
    QString shown;
    int undone = 0;
    while (const std::optional<Keypad::Restored> restored = keypad.undo()) {
        shown = restored->display.text;
        ++undone;
    }
    QCOMPARE(undone, 100);
    QCOMPARE(shown, "-5");
}

QTEST_APPLESS_MAIN(TestKeypad)
#include "tst_keypad.moc"
