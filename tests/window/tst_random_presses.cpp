// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator.h"
#include "key_picker.h"
#include "readme_promises.h"
#include "window_driver.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Enough presses to reach deep into odd entries. How long each press takes is
// measured by bench/random_presses.sh, with the same keys for the same seed.
constexpr int press_count = 100'000;

} // namespace

class TestRandomPresses : public QObject
{
    Q_OBJECT

private slots:
    void every_press_leaves_a_sound_display();
};

void TestRandomPresses::every_press_leaves_a_sound_display()
{
    const quint64 seed = KeyPicker::seed_for_this_run();
    qInfo("seed %llu (replay with RANDOM_PRESSES_SEED=%llu)", seed, seed);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QHash<QString, QPushButton *> keys = window_driver::keys_by_caption(window);
    const QLabel *display = window_driver::display(window);

    KeyPicker picker(seed);
    QStringList recent;
    for (int press = 1; press <= press_count; ++press) {
        const QString caption = picker.next();
        recent.append(caption);
        if (recent.size() > 40)
            recent.removeFirst();
        const QString context = QString("seed %1, press %2, keys ending ...%3")
                                        .arg(seed)
                                        .arg(press)
                                        .arg(recent.join(u' '));

        QPushButton *key = keys.value(caption);
        QVERIFY2(key, qPrintable("no key is captioned " + caption));
        key->click();

        const QString &entry = window.entry();
        const QString shown = display->text();
        QVERIFY2(entry.size() <= 16, qPrintable(context));
        if (readme::is_message(shown))
            QVERIFY2(entry.isEmpty(), qPrintable(context));
        else
            QVERIFY2(shown == entry, qPrintable(context));
        QVERIFY2(readme::points_of(*display) == readme::points_for(shown), qPrintable(context));
    }
}

QTEST_MAIN(TestRandomPresses)
#include "tst_random_presses.moc"
