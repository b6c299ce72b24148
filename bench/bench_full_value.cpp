// SPDX-License-Identifier: GPL-3.0-or-later
// What the window asks of a fitted result's whole value: its text, which the display's
// menu puts on the clipboard to copy the whole number, and the glance that the tooltip shows.

#include "keypad.h"
#include "run_benchmarks.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

namespace {

const char *const fitted_results[] = {
    "0 . 1 + 0 . 2 =",
    "2 × × 1 0 0 =",
    "9 × × 9 9 9 9 9 9 =",
    "1 0 × × 9 9 9 9 9 9 =",
};

template<QString (FullValue::*written)() const>
void writes(benchmark::State &state, const char *keys)
{
    Keypad keypad;
    for (const QString &key : QString::fromUtf8(keys).split(u' '))
        benchmark::DoNotOptimize(keypad.press(key));
    if (!keypad.full_value()) {
        state.SkipWithError("no fitted result");
        return;
    }
    qsizetype length = 0;
    for (auto _ : state) {
        const QString text = (*keypad.full_value().*written)();
        length = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["characters"] = static_cast<double>(length);
}

} // namespace

int main(int argc, char **argv)
{
    for (const char *keys : fitted_results) {
        benchmark::RegisterBenchmark((std::string("text/") + keys).c_str(),
                                     writes<&FullValue::text>, keys)
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("glance/") + keys).c_str(),
                                     writes<&FullValue::glance>, keys)
                ->Unit(benchmark::kMicrosecond);
    }
    return run_benchmarks(argc, argv);
}
