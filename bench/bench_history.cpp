// SPDX-License-Identifier: GPL-3.0-or-later
// What undo keeps. A hundred results of a million digits on one keypad, each pasted with
// its = after C: two steps a result, the fewest that make a new one (the fitted result
// fills the display, or shows a real), so that the history's hundred steps keep as many
// whole values as any keys can make them keep. An undo or a redo only moves from one
// kept state to another: no value is copied or moved.
// The memory that the keypad holds once the results are in, once every step is undone
// and once every step is redone stays under `bound`; past it the benchmark fails.
//
// Besides, the time that an undo and a redo take.

#include "gmp_memory.h"

#include "keypad.h"
#include "run_benchmarks.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <malloc.h>

namespace {

// The most that the calculator's history may hold, in bytes.
constexpr std::size_t bound = 64'000'000;
constexpr int results = 100;

// The heap in use, mapped blocks included: GMP's numbers, the strings and the history's own.
std::size_t heap_in_use()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

void press_all(Keypad &keypad, const QStringList &keys)
{
    for (const QString &key : keys)
        benchmark::DoNotOptimize(keypad.press(key));
}

void hundred_results_of_a_million_digits(benchmark::State &state)
{
    std::size_t most_held = 0;
    std::size_t gmp_most_held = 0;
    int steps = 0;
    bool all_whole = true;
    for (auto _ : state) {
        const std::size_t heap_before = heap_in_use();
        const std::size_t gmp_before = gmp_memory().current;
        const auto note_held = [&] {
            most_held = std::max(most_held, heap_in_use() - heap_before);
            gmp_most_held = std::max(gmp_most_held, gmp_memory().current - gmp_before);
        };
        Keypad keypad;
        for (int result = 0; result < results; ++result) {
            benchmark::DoNotOptimize(keypad.press(u"C"));
            benchmark::DoNotOptimize(keypad.paste(u"10^999999="));
        }
        note_held();
        all_whole = all_whole && keypad.full_value().has_value();
        for (steps = 0; keypad.undo(); ++steps) { }
        note_held();
        while (keypad.redo()) { }
        note_held();
        all_whole = all_whole && keypad.full_value().has_value();
    }
    state.counters["steps_kept"] = steps;
    state.counters["held_MB"] = static_cast<double>(most_held) / 1e6;
    state.counters["gmp_held_MB"] = static_cast<double>(gmp_most_held) / 1e6;
    state.counters["bound_MB"] = static_cast<double>(bound) / 1e6;
    if (!all_whole)
        state.SkipWithError("a paste made no result of a million digits");
    else if (most_held > bound)
        state.SkipWithError("the history holds more than the bound");
}

// A step back and forth again on a keypad whose history is full.
void undo_and_redo(benchmark::State &state)
{
    Keypad keypad;
    press_all(keypad, QStringLiteral("1 + 2 × 3 =").split(u' '));
    for (int key = 0; key < results; ++key)
        press_all(keypad, { QStringLiteral("⁺/₋") });
    for (auto _ : state) {
        benchmark::DoNotOptimize(keypad.undo());
        benchmark::DoNotOptimize(keypad.redo());
    }
}

} // namespace

int main(int argc, char **argv)
{
    follow_gmp_memory();
    benchmark::RegisterBenchmark("history/100 results of a million digits",
                                 hundred_results_of_a_million_digits)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::RegisterBenchmark("history/undo and redo", undo_and_redo);
    return run_benchmarks(argc, argv);
}
