// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks the keys of the random-press test on a calculator window and reports how
// long the clicks took: the median, the 99th percentile and the slowest, with its
// place in the run. Fails when a click freezes the window for a second or more.
//
//   random_presses [PRESSES]      (default 100000; RANDOM_PRESSES_SEED replays a run)
#include "calculator.h"
#include "key_picker.h"
#include "window_driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

namespace {

// A click that keeps the window from answering this long is felt as a freeze.
constexpr qint64 freeze_ns = 1'000'000'000;

double ms(qint64 ns)
{
    return static_cast<double>(ns) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const std::size_t press_count =
            argc > 1 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[1]))) : 100'000;
    const quint64 seed = KeyPicker::seed_for_this_run();
    std::printf("seed %llu (replay with RANDOM_PRESSES_SEED=%llu)\n", seed, seed);

    MainWindow window;
    window.show();
    const QHash<QString, QPushButton *> keys = window_driver::keys_by_caption(window);

    KeyPicker picker(seed);
    std::vector<qint64> times(press_count);
    std::size_t slowest = 0;
    QString slowest_caption;
    QElapsedTimer clock;
    for (std::size_t press = 0; press < press_count; ++press) {
        const QString caption = picker.next();
        clock.start();
        keys.value(caption)->click();
        times[press] = clock.nsecsElapsed();
        if (times[press] > times[slowest]) {
            slowest = press;
            slowest_caption = caption;
        }
    }

    const qint64 longest = times[slowest];
    std::sort(times.begin(), times.end());
    std::printf("%zu clicks: median %.3f ms, 99th percentile %.3f ms, slowest %.1f ms (press %zu, "
                "%s)\n",
                press_count, ms(times[press_count / 2]), ms(times[press_count * 99 / 100]),
                ms(longest), slowest + 1, qPrintable(slowest_caption));
    if (longest >= freeze_ns) {
        std::printf("press %zu froze the window for a second or more\n", slowest + 1);
        return 1;
    }
    return 0;
}
