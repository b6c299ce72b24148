#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures in a Release build: the evaluator's single presses with Google Benchmark,
# the keypad's presses and a fitted result's whole value, the evaluate tool streaming
# 100,000 typical lines, and the peak memory of each heavy entry answered by the tool
# in a process of its own. Arguments go to each benchmark, e.g.
# --benchmark_filter=typical.
# shellcheck source=bench/build.sh
source "$(dirname "$0")/build.sh"

build_targets . "$build" bench_evaluator bench_keypad bench_full_value evaluate
benchmark=$build/bench/bench_evaluator
evaluate=$build/src/evaluate

"$benchmark" "$@"
echo
"$build/bench/bench_keypad" "$@"
echo
"$build/bench/bench_full_value" "$@"

# The entries come from the benchmark's own list.
entries_of() { "$benchmark" --benchmark_list_tests | sed -n "s|^$1/||p"; }

lines=$(mktemp)
trap 'rm -f "$lines"' EXIT
entries_of typical | awk '{ entry[n++] = $0 } END { for (i = 0; i < 100000; ++i) print entry[i % n] }' >"$lines"
echo
echo "evaluate, 100000 typical lines:"
/usr/bin/time -f "  %e s, peak %M KB" "$evaluate" <"$lines" >/dev/null

echo
echo "evaluate, one heavy line per process (seconds, peak memory, answer cut to 40 characters):"
while IFS= read -r entry; do
    answer=$( { /usr/bin/time -f "%e s, peak %M KB" "$evaluate" <<<"$entry" | cut -c1-40; } 2>&1 | tr '\n' ' ')
    printf '  %-18s %s\n' "$entry" "$answer"
done < <(entries_of heavy)

# A piece repeated to fill about $2 characters, then $3 (1 when not given) and $4 closing
# parentheses.
repeated() {
    awk -v piece="$1" -v count=$(($2 / ${#1})) -v last="${3:-1}" -v closing="${4:-0}" \
        'BEGIN { for (i = 0; i < count; ++i) printf "%s", piece; printf "%s", last; for (i = 0; i < closing; ++i) printf ")"; print "" }'
}
echo
echo "evaluate, one long line per process (seconds, peak memory, answer cut to 40 characters):"
{
    # Every term would keep two of the largest integers alive until its parentheses close.
    repeated '2**3399999+2**3399999*(' 11960 1 520
    repeated '2**3399999+2**3399999*(' 1000000
    repeated '7**1206000*0+' 1000000
    repeated '7**1206000//7**603000+' 1000000
    repeated '9**999999-9**999999+' 1000000
    repeated '1+' 1000000
    repeated '(' 1000000
    repeated '-' 1000000
    repeated 'sqrt(' 1000000 1 200000
    repeated 9 1000000
    # Signs on the largest integers: each flips it where it is.
    repeated '-' 999990 '2**3399999*0'
    printf '2**-'
    repeated '-' 1000000 '3**2**21'
    repeated '-(' 666658 '3**2**21' 333329
} | while IFS= read -r line; do
    answer=$( { /usr/bin/time -f "%e s, peak %M KB" "$evaluate" <<<"$line" | cut -c1-40; } 2>&1 | tr '\n' ' ')
    printf '  %-32s %8d characters: %s\n' "${line:0:24}…" "${#line}" "$answer"
done
