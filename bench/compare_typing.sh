#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The same keys clicked, typed and pasted, side by side: the instructions that callgrind
# counts per line (each line 200 times on a fresh keypad, less a run on empty input),
# for lines of keys that only type, and for 16 characters that fill the display.
# shellcheck source=bench/build.sh
source "$(dirname "$0")/build.sh"

build_targets . "$build" type_keys
program="$build/bench/type_keys"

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
        total=$(instructions "$input" "$program" "$way")
        empty=$(instructions "$scratch/empty" "$program" "$way")
        row+=($(((total - empty) / 200)))
    done
    printf '%-20s %6d %14d %14d %14d\n' "$typed" "${#typed}" "${row[@]}"
done
