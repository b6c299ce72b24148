#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares the calculator's start-up with a bare Qt window of the same size and title:
# the time from launch until the window is mapped, and the memory held once it is
# idle. Both run alternately under one private Xvfb server, so that drift of the
# machine hits them alike; the table shows medians and the ratio calculator/bare.
# The CPU time used until the map is steadier than the wall clock on a busy machine.
#
#   bench/startup.sh [RUNS]      (default 15 runs of each)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh bench

runs=${1:-15}
title="Калькулятор"
settle_ms=1000

build=build-startup
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCALCULATOR_BENCHMARK=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target calculator bare_window wait_for_map
calculator=$build/src/calculator
bare=$build/bench/startup/bare_window
wait_for_map=$build/bench/startup/wait_for_map

results=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$results"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts clients.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp 2>"$results/xvfb.log" &
xvfb_pid=$!
read -r -t 10 -u "$display_fd" number || { cat "$results/xvfb.log" >&2; exit 1; }
exec {display_fd}<&-
export DISPLAY=:$number QT_QPA_PLATFORM=xcb
# A runtime directory of our own keeps Qt from warning about, or sharing, someone else's.
mkdir -m 700 "$results/runtime"
export XDG_RUNTIME_DIR=$results/runtime

# The calculator finds its icon relative to the working directory, which is the
# repository's root here. The first run of each only fills the caches.
measure() {
    "$wait_for_map" --settle "$settle_ms" "$title" "$@" 2>>"$results/programs.log" \
        || { cat "$results/programs.log" >&2; exit 1; }
}
measure "$calculator" >/dev/null
measure "$bare" >/dev/null
for ((i = 1; i <= runs; ++i)); do
    measure "$calculator" >>"$results/calculator"
    measure "$bare" >>"$results/bare"
    printf '\rrun %d of %d' "$i" "$runs" >&2
done
echo >&2

median() {
    cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo
echo "Start-up under Xvfb, median of $runs runs each (memory ${settle_ms} ms after the map):"
printf '%-22s %12s %12s %10s\n' "" calculator bare ratio
row() {
    local c b
    c=$(median "$results/calculator" "$2")
    b=$(median "$results/bare" "$2")
    awk -v name="$1" -v c="$c" -v b="$b" \
        'BEGIN { printf "%-22s %12.1f %12.1f %9.1f%%\n", name, c, b, 100 * c / b }'
}
row "launch to map (ms)" 1
row "CPU until map (ms)" 5
row "VmRSS (KiB)" 2
row "VmHWM (KiB)" 3
row "Pss (KiB)" 4
