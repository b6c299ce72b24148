#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The same keys clicked, typed and pasted, side by side: the instructions that callgrind
# counts per line (each line 200 times on a fresh keypad, less a run on empty input),
# for lines of keys that only type, and for 16 characters that fill the display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh bench

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCALCULATOR_BENCHMARK=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target type_keys >/dev/null
program="$build/bench/type_keys"

instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" "$1" <"$2" 2>&1 >/dev/null |
        sed -n 's/.*Collected : //p'
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
: >"$scratch/empty"

# Typed text, then the same keys as captions.
lines=(
    "1234567890123456|1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6"
    "(1.5+2)*3-4/5=|( 1 . 5 + 2 ) × 3 - 4 ÷ 5 ="
    "2**64=|2 × × 6 4 ="
    "5+3=|5 + 3 ="
)
printf '%-20s %6s %14s %14s %14s\n' "keys" "count" "click" "type" "paste"
for pair in "${lines[@]}"; do
    typed=${pair%%|*}
    captions=${pair#*|}
    for _ in $(seq 200); do echo "$typed"; done >"$scratch/typed"
    for _ in $(seq 200); do echo "$captions"; done >"$scratch/captions"
    row=()
    for way in click type paste; do
        input=$scratch/typed
        [[ $way == click ]] && input=$scratch/captions
        total=$(instructions "$way" "$input")
        empty=$(instructions "$way" "$scratch/empty")
        row+=($(((total - empty) / 200)))
    done
    printf '%-20s %6d %14d %14d %14d\n' "$typed" "${#typed}" "${row[@]}"
done
