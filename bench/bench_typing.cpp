// SPDX-License-Identifier: GPL-3.0-or-later
// Time of the same keys clicked, typed and pasted on a fresh keypad: 16 digits that fill
// the display, an expression with its =, and a paste refused for its length.
#include "keypad.h"
#include "run_benchmarks.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <optional>

namespace {

struct Keys
{
    const char *typed;
    const char *captions;
};

constexpr Keys lines[] = {
    { "1234567890123456", "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6" },
    { "(1.5+2)*3-4/5=", "( 1 . 5 + 2 ) × 3 - 4 ÷ 5 =" },
};

void click(benchmark::State &state, const Keys &keys)
{
    const QStringList captions = QString::fromUtf8(keys.captions).split(u' ');
    for (auto _ : state) {
        Keypad keypad;
        for (const QString &caption : captions)
            benchmark::DoNotOptimize(keypad.press(caption));
    }
}

void type(benchmark::State &state, const Keys &keys)
{
    const QString typed = QString::fromUtf8(keys.typed);
    for (auto _ : state) {
        Keypad keypad;
        for (qsizetype at = 0; at < typed.size(); ++at) {
            if (const std::optional<Keypad::CharacterPress> typed_press =
                        Keypad::press_for(typed[at], Keypad::Source::keyboard))
                benchmark::DoNotOptimize(keypad.press(typed_press->caption));
        }
    }
}

void paste(benchmark::State &state, const QString &text)
{
    for (auto _ : state) {
        Keypad keypad;
        benchmark::DoNotOptimize(keypad.paste(text));
    }
}

} // namespace

int main(int argc, char **argv)
{
    for (const Keys &keys : lines) {
        benchmark::RegisterBenchmark((std::string("click/") + keys.typed).c_str(), click, keys)
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("type/") + keys.typed).c_str(), type, keys)
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("paste/") + keys.typed).c_str(), paste,
                                     QString::fromUtf8(keys.typed))
                ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("paste/a million digits, refused", paste,
                                 u'1' + QString(999999, u'0'))
            ->Unit(benchmark::kMicrosecond);
    return run_benchmarks(argc, argv);
}
