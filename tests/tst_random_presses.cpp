// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <random>

namespace {

// Enough presses to reach deep into odd entries; the seed comes from the
// environment to replay a failure, otherwise from the clock.
constexpr int press_count = 100'000;
constexpr qint64 freeze_ms = 1000;

const QString large_style = "font: 60pt \"Calibri\";\ncolor: rgb(255, 255, 255);";
const QString medium_style = "font: 30pt \"Calibri\";\ncolor: rgb(255, 255, 255);";
const QString message_style = "font: 15pt \"MS Shell Dlg 2\";\ncolor: rgb(255, 255, 255);";
const QStringList messages = { QString::fromUtf8("Деление на ноль невозможно"),
                               QString::fromUtf8("Ошибка") };

// Picks keys as a person playing with the calculator might: mostly digits and
// operators, now and then editing, and result keys in runs.
class KeyPicker
{
public:
    explicit KeyPicker(quint64 seed) : random(seed) { }

    QString next()
    {
        if (result_run > 0) {
            --result_run;
            return pick({ "=", "x²", "²√x", "%" });
        }
        const int group = std::uniform_int_distribution<int>(0, 99)(random);
        if (group < 45)
            return pick({ "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" });
        if (group < 70)
            return pick({ "+", "-", "×", "÷" });
        if (group < 76)
            return ".";
        if (group < 82)
            return pick({ "(", ")" });
        if (group < 90)
            return pick({ "C", "⌫", "⁺/₋" });
        result_run = std::uniform_int_distribution<int>(0, 3)(random);
        return pick({ "=", "x²", "²√x", "%" });
    }

private:
    QString pick(std::initializer_list<const char *> captions)
    {
        const auto index = std::uniform_int_distribution<std::size_t>(0, captions.size() - 1)(random);
        return QString::fromUtf8(captions.begin()[index]);
    }

    std::mt19937_64 random;
    int result_run = 0;
};

quint64 seed_for_this_run()
{
    bool given = false;
    const quint64 seed = qEnvironmentVariable("RANDOM_PRESSES_SEED").toULongLong(&given);
    return given ? seed : std::random_device()();
}

} // namespace

class TestRandomPresses : public QObject
{
    Q_OBJECT

private slots:
    void every_press_leaves_a_sound_display();
};

void TestRandomPresses::every_press_leaves_a_sound_display()
{
    const quint64 seed = seed_for_this_run();
    qInfo("seed %llu (replay with RANDOM_PRESSES_SEED=%llu)", seed, seed);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QHash<QString, QPushButton *> keys;
    for (QPushButton *key : window.findChildren<QPushButton *>())
        keys.insert(key->text(), key);
    const QLabel *display = window.findChild<QLabel *>("screen");

    KeyPicker picker(seed);
    QStringList recent;
    QElapsedTimer clock;
    for (int press = 1; press <= press_count; ++press) {
        const QString caption = picker.next();
        recent.append(caption);
        if (recent.size() > 40)
            recent.removeFirst();
        const QString context = QString("seed %1, press %2, keys ending ...%3")
                                        .arg(seed)
                                        .arg(press)
                                        .arg(recent.join(u' '));

        clock.start();
        keys.value(caption)->click();
        const qint64 elapsed = clock.elapsed();

        const QString &entry = window.entry();
        QVERIFY2(elapsed < freeze_ms, qPrintable(QString("%1 ms; %2").arg(elapsed).arg(context)));
        QVERIFY2(entry.size() <= 16, qPrintable(context));
        if (messages.contains(display->text())) {
            QVERIFY2(entry.isEmpty(), qPrintable(context));
            QVERIFY2(display->styleSheet() == message_style, qPrintable(context));
        } else {
            QVERIFY2(display->text() == entry, qPrintable(context));
            const QString &style = entry.size() <= 8 ? large_style : medium_style;
            QVERIFY2(display->styleSheet() == style, qPrintable(context));
        }
    }
}

QTEST_MAIN(TestRandomPresses)
#include "tst_random_presses.moc"
