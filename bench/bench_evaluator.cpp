// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one press of "=": evaluate, text form, trimmed, fitted to the display's
// width. Typical entries, then the heaviest entries that the display holds.

#include "gmp_memory.h"

#include "evaluator.h"
#include "keypad.h"
#include "run_benchmarks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr auto display_width = static_cast<std::size_t>(Keypad::capacity);

const char *const typical_entries[] = {
    "2*3+4",   "0.1+0.2",  "2/3",           "12345678*9", "2**64",
    "(5+3)*2", "sqrt(16)", "50*(1+50/100)", "-3**2",      "1.2676506002282294e+30",
    "7//-2",   "1e+16",    "2**-1",         "100-25*3",   "3.14159*2.5**2",
};

// Worst cases for time or memory: powers near the size bound, big products and
// quotients, and results refused before they are computed.
const char *const heavy_entries[] = {
    "9**999999",        "10**999999",       "3**2140000",       "2**3399999-1",
    "(9**99999)**10",   "7**1206000//3",    "(-7)**1206001",    "9**9**6*9**9**6",
    "(2**1699999)**2",  "9**999999//7**9",  "9**9**6//9**9**5", "9**999999/7",
    "9**999999*1.0",    "9**9**9",          "99**99**99",       "3**5**9//9**9**6",
    "7**1206000//3//3", "2**3399999+0+0+0",
};

// "!" for a failure, otherwise the value's text as `fit` makes it.
template<typename Fit>
std::string answer(const char *entry, Fit fit)
{
    return std::visit(evaluator::overloaded{
                              [&fit](const evaluator::Number &value) { return fit(value); },
                              [](const evaluator::Fault &) { return std::string("!"); },
                      },
                      evaluator::evaluate(entry));
}

std::string shown(const char *entry)
{
    return answer(entry, [](const evaluator::Number &value) {
        return evaluator::fitted(value, evaluator::trim_trailing_zero(evaluator::text_form(value)),
                                 display_width);
    });
}

// As the window shows a result: a huge integer's digits are never all spelled out.
std::string displayed(const char *entry)
{
    return answer(entry, [](const evaluator::Number &value) {
        return evaluator::fitted_text(value, display_width, evaluator::TrailingZero::trim).text;
    });
}

template<std::string (*press)(const char *)>
void presses(benchmark::State &state, const char *entry)
{
    gmp_memory().peak = gmp_memory().current;
    for (auto _ : state)
        benchmark::DoNotOptimize(press(entry));
    state.counters["gmp_peak_MB"] =
            static_cast<double>(gmp_memory().peak - gmp_memory().current) / 1e6;
}

void all_typical_entries(benchmark::State &state)
{
    for (auto _ : state) {
        for (const char *entry : typical_entries)
            benchmark::DoNotOptimize(shown(entry));
    }
    state.SetItemsProcessed(state.iterations()
                            * static_cast<std::int64_t>(std::size(typical_entries)));
}

} // namespace

int main(int argc, char **argv)
{
    follow_gmp_memory();
    benchmark::RegisterBenchmark("typical", all_typical_entries);
    for (const char *entry : typical_entries)
        benchmark::RegisterBenchmark(("typical/" + std::string(entry)).c_str(), presses<shown>,
                                     entry);
    for (const char *entry : heavy_entries) {
        benchmark::RegisterBenchmark(("heavy/" + std::string(entry)).c_str(), presses<shown>, entry)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("heavy_displayed/" + std::string(entry)).c_str(),
                                     presses<displayed>, entry)
                ->Unit(benchmark::kMillisecond);
    }
    return run_benchmarks(argc, argv);
}
