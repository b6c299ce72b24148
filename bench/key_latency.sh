#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# From a typed digit to changed pixels: the calculator beside galculator, the fastest
# peer, both open at once under one private Xvfb server and typed into in turn, so that
# the machine's load hits them alike. Each run starts both programs afresh; a round
# types a digit into each (and a BackSpace after it). Prints each run's medians, then
# the medians over all runs; bench/key_latency.sh 3 40 --xdotool starts xdotool for
# each key, as a user's script would, and counts its start too.
#
#   bench/key_latency.sh [RUNS [ROUNDS [--xdotool]]]      (default 3 runs of 40 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh bench

runs=${1:-3}
rounds=${2:-40}
shift $(($# < 2 ? $# : 2))
title=$(python3 -c 'import sys; sys.path.insert(0, "tests/desktop"); import designed_form; print(designed_form.TITLE)')
peer=galculator

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCALCULATOR_BENCHMARK=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target calculator key_latency >/dev/null

results=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    rm -rf "$results"
}
trap cleanup EXIT

exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp -noreset 2>"$results/xvfb.log" &
pids+=($!)
read -r -t 10 -u "$display_fd" number || { cat "$results/xvfb.log" >&2; exit 1; }
exec {display_fd}<&-
export DISPLAY=:$number QT_QPA_PLATFORM=xcb
mkdir -m 700 "$results/runtime"
export XDG_RUNTIME_DIR=$results/runtime HOME=$results
export DBUS_SESSION_BUS_ADDRESS=unix:path=$results/runtime/no-bus

# Waits until a window of the title is on screen.
wait_for() {
    for _ in $(seq 200); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 && return
        sleep 0.05
    done
    echo "no window \"$1\"" >&2
    exit 1
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '%-6s %14s %14s %8s\n' run calculator "$peer" ratio
for ((run = 1; run <= runs; ++run)); do
    "$build/src/calculator" 2>>"$results/programs.log" &
    calculator=$!
    "$peer" 2>>"$results/programs.log" &
    galculator=$!
    pids+=("$calculator" "$galculator")
    wait_for "$title"
    wait_for "$peer"
    "$build/bench/latency/key_latency" --rounds "$rounds" "$@" "$title" "$peer" >"$results/latency.$run"
    kill "$calculator" "$galculator"
    wait "$calculator" "$galculator" 2>/dev/null || true
    c=$(awk -F'\t' -v t="$title" '$1 == t { print $2 }' "$results/latency.$run" | median)
    p=$(awk -F'\t' -v t="$peer" '$1 == t { print $2 }' "$results/latency.$run" | median)
    awk -v r="$run" -v c="$c" -v p="$p" 'BEGIN { printf "%-6s %11.2f ms %11.2f ms %7.2fx\n", r, c, p, c / p }'
done
c=$(cat "$results"/latency.* | awk -F'\t' -v t="$title" '$1 == t { print $2 }' | median)
p=$(cat "$results"/latency.* | awk -F'\t' -v t="$peer" '$1 == t { print $2 }' | median)
awk -v c="$c" -v p="$p" 'BEGIN { printf "%-6s %11.2f ms %11.2f ms %7.2fx\n", "all", c, p, c / p }'
