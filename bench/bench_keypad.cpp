// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the keypad's presses, as the window makes them: typical sequences of keys,
// and the heaviest entries that the display holds, with their =. Each sequence starts
// on a fresh keypad. Besides the time, GMP's memory: the peak of a sequence, and what the
// keypad still holds after it (the whole value of a fitted result).
//
// bench/compare_presses.sh builds this benchmark on an older commit's keypad as well.

#include "gmp_memory.h"

#include "keypad.h"
#include "run_benchmarks.h"

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace {

const char *const typical_presses[] = {
    "2 × 3 + 4 =",
    "0 . 1 + 0 . 2 =",
    "2 ÷ 3 =",
    "1 2 3 4 5 6 7 8 × 9 =",
    "2 × × 6 4 =",
    "( 5 + 3 ) × 2 =",
    "1 6 ²√x",
    "5 0 + 5 0 %",
    "⁺/₋ 3 × × 2 =",
    "2 × × 1 0 0 =",
    "7 ÷ ÷ 2 =",
    "3 . 0 x²",
    "2 0 0 - 1 0 %",
    "1 ÷ 3 =",
    "1 2 3 4 5 6 7 8 9 ⌫ C",
};

// Powers near the size bound, big products and quotients, the whole work budget, and a
// result refused before it is computed.
const char *const heavy_presses[] = {
    "9 × × 9 9 9 9 9 9 =",
    "1 0 × × 9 9 9 9 9 9 =",
    "2 × × 3 3 9 9 9 9 9 - 1 =",
    "9 × × 9 × × 6 × 9 × × 9 × × 6 =",
    "3 × × 5 × × 9 ÷ ÷ 9 × × 9 × × 6 =",
    "7 × × 1 2 0 6 0 0 0 ÷ ÷ 3 ÷ ÷ 3 =",
    "4 × × 6 × × 8 × 9 × 9 × 9 × 9 =",
    "9 × × 9 × × 9 =",
};

void press_all(Keypad &keypad, const QStringList &keys)
{
    for (const QString &key : keys)
        benchmark::DoNotOptimize(keypad.press(key));
}

void presses(benchmark::State &state, const QStringList &keys)
{
    for (auto _ : state) {
        Keypad keypad;
        press_all(keypad, keys);
    }
    state.SetItemsProcessed(state.iterations() * keys.size());

    const std::size_t before = gmp_memory().current;
    gmp_memory().peak = before;
    Keypad keypad;
    press_all(keypad, keys);
    state.counters["gmp_peak_KB"] = static_cast<double>(gmp_memory().peak - before) / 1e3;
    state.counters["gmp_kept_KB"] = static_cast<double>(gmp_memory().current - before) / 1e3;
}

void register_presses(const char *family, const char *keys, benchmark::TimeUnit unit)
{
    const QStringList captions = QString::fromUtf8(keys).split(u' ');
    benchmark::RegisterBenchmark((std::string(family) + '/' + keys).c_str(), presses, captions)
            ->Unit(unit);
}

} // namespace

int main(int argc, char **argv)
{
    follow_gmp_memory();
    for (const char *keys : typical_presses)
        register_presses("typical", keys, benchmark::kMicrosecond);
    for (const char *keys : heavy_presses)
        register_presses("heavy", keys, benchmark::kMillisecond);
    return run_benchmarks(argc, argv);
}
