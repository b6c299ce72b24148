// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator.h"
#include "key_picker.h"
#include "window_driver.h"

#include <QPushButton>
#include <QTest>

#include <malloc.h>

namespace {

// Enough to reach every key in every state it can be drawn in: resting, hovered,
// pressed, with and without focus.
constexpr int warm_up_count = 5'000;
// Hours of use in a few seconds: a few hundred bytes kept per repaint would show as megabytes.
constexpr int measured_count = 20'000;
// What the heap may drift by between two moments of the same steady use.
constexpr std::size_t allowed_growth = 256 * 1024;

std::size_t memory_in_use()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

} // namespace

// The pointer goes from key to key, as a person's would, and the window repaints the
// keys it leaves and enters through the application's real style and the window's
// style sheet. Once the first rounds have filled whatever the style caches, the
// memory in use stays where it was.
class TestLongMouseUse : public QObject
{
    Q_OBJECT

private slots:
    void memory_in_use_stays_flat_data();
    void memory_in_use_stays_flat();
};

void TestLongMouseUse::memory_in_use_stays_flat_data()
{
    QTest::addColumn<bool>("clicking");

    QTest::newRow("moving over the keys") << false;
    QTest::newRow("clicking the keys") << true;
}

void TestLongMouseUse::memory_in_use_stays_flat()
{
    QFETCH(bool, clicking);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QHash<QString, QPushButton *> keys = window_driver::keys_by_caption(window);

    KeyPicker picker(14);
    const auto use = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const QString caption = picker.next();
            QPushButton *key = keys.value(caption);
            QVERIFY2(key, qPrintable("no key is captioned " + caption));
            if (clicking)
                QTest::mouseClick(key, Qt::LeftButton);
            else
                QTest::mouseMove(key);
            // The repaints of the keys left and entered.
            QCoreApplication::processEvents();
        }
    };

    use(warm_up_count);
    if (QTest::currentTestFailed())
        return;
    const std::size_t warm = memory_in_use();
    use(measured_count);
    const std::size_t later = memory_in_use();

    const double kib = 1024;
    qInfo("memory in use: %.0f KiB after %d rounds, %.0f KiB after %d more", warm / kib,
          warm_up_count, later / kib, measured_count);
    QVERIFY2(later <= warm + allowed_growth,
             qPrintable(QString("grew by %1 KiB").arg((later - warm) / kib, 0, 'f', 0)));
}

QTEST_MAIN(TestLongMouseUse)
#include "tst_long_mouse_use.moc"
