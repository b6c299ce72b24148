#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions and time that the evaluate tool spends per typical line, on the committed
# corpus bench/corpus/typical_lines.txt (made by bench/typical_lines.py). Instructions are
# counted by callgrind, steady on a shared machine; a run on empty input is subtracted, so
# that start-up and exit do not count. Time is the best of five runs over the corpus read
# ten times. Further evaluate programs given as arguments (an older build, say) are
# measured side by side.
# shellcheck source=bench/build.sh
source "$(dirname "$0")/build.sh"

build_targets . "$build" evaluate
corpus=bench/corpus/typical_lines.txt
lines=$(wc -l <"$corpus")

ten_times=$(mktemp)
trap 'rm -f "$ten_times"' EXIT
for _ in 1 2 3 4 5 6 7 8 9 10; do cat "$corpus"; done >"$ten_times"

best_seconds() {
    for _ in 1 2 3 4 5; do
        /usr/bin/time -f %e "$@" <"$ten_times" 2>&1 >/dev/null
    done | sort -n | head -n 1
}

printf '%-40s %22s %14s\n' "evaluate" "instructions per line" "ns per line"
for program in "$build/src/evaluate" "$@"; do
    total=$(instructions "$corpus" "$program")
    empty=$(instructions /dev/null "$program")
    seconds=$(best_seconds "$program")
    printf '%-40s %22d %14d\n' "$program" $(((total - empty) / lines)) \
        "$(awk -v s="$seconds" -v n="$lines" 'BEGIN { printf "%d", s * 1e9 / (10 * n) }')"
done
