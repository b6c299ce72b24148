#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares the calculator's start-up with two windows of the same size and title: its
# form alone, with the same widgets, style sheets and icon but none of our code (the
# floor of this design), and a bare Qt window. It measures the time from launch
# until the window is mapped, and the memory held once it is idle. All three run in
# turn under one private Xvfb server, so that drift of the machine hits them alike;
# the table shows medians and the calculator's ratios to the others. The CPU time
# used until the map is steadier than the wall clock on a busy machine. Last, callgrind
# counts the instructions that the calculator and its form run until their event loops.
#
#   bench/startup.sh [RUNS]      (default 15 runs of each)
# shellcheck source=bench/build.sh
source "$(dirname "$0")/build.sh"

runs=${1:-15}
# The windows' title, as the form gives it.
title=$(python3 -c 'import sys; sys.path.insert(0, "tests/desktop"); import designed_form; print(designed_form.TITLE)')
settle_ms=1000

build_targets . "$build" calculator form_window bare_window wait_for_map
declare -A program=(
    [calculator]=$build/src/calculator
    [form]=$build/bench/startup/form_window
    [bare]=$build/bench/startup/bare_window
)
wait_for_map=$build/bench/startup/wait_for_map

results=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$results"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts clients. It
# must not reset between the programs: a reset drops a client that is connecting.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp -noreset 2>"$results/xvfb.log" &
xvfb_pid=$!
read -r -t 10 -u "$display_fd" number || { cat "$results/xvfb.log" >&2; exit 1; }
exec {display_fd}<&-
export DISPLAY=:$number QT_QPA_PLATFORM=xcb
# A runtime directory of our own keeps Qt from warning about, or sharing, someone else's.
mkdir -m 700 "$results/runtime"
export XDG_RUNTIME_DIR=$results/runtime
# As on a desktop, where a session bus answers at once: with no address at all,
# libdbus would start a helper to look for one, and the programs would pay for it.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$results/runtime/no-bus

# The calculator and its form find their icon relative to the working directory, the
# repository's root here. The first run of each only fills the caches.
measure() {
    "$wait_for_map" --settle "$settle_ms" "$title" "$@" 2>>"$results/programs.log" \
        || { cat "$results/programs.log" >&2; exit 1; }
}
for name in calculator form bare; do
    measure "${program[$name]}" >/dev/null
done
for ((i = 1; i <= runs; ++i)); do
    for name in calculator form bare; do
        measure "${program[$name]}" >>"$results/$name"
    done
    printf '\rrun %d of %d' "$i" "$runs" >&2
done
echo >&2

median() {
    cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo
echo "Start-up under Xvfb, median of $runs runs each (memory ${settle_ms} ms after the map):"
printf '%-22s %12s %12s %12s %10s %10s\n' "" calculator form bare "to form" "to bare"
row() {
    local c f b
    c=$(median "$results/calculator" "$2")
    f=$(median "$results/form" "$2")
    b=$(median "$results/bare" "$2")
    awk -v name="$1" -v c="$c" -v f="$f" -v b="$b" \
        'BEGIN { printf "%-22s %12.1f %12.1f %12.1f %9.1f%% %9.1f%%\n", name, c, f, b, 100 * c / f, 100 * c / b }'
}
row "launch to map (ms)" 1
row "CPU until map (ms)" 5
row "VmRSS (KiB)" 2
row "VmHWM (KiB)" 3
row "Pss (KiB)" 4

# The instructions that the calculator and its form alone run until they enter their
# event loops, counted by callgrind: loading, building the window and showing it, where
# all that the calculator adds to its form is spent. The first paint, which the event
# loop runs, differs by design (the keys' own style draws them cheaper than the form's)
# and is left out. The counts repeat to within 0.1 %; the median of three is shown.
instructions() {
    "$wait_for_map" --settle 3000 --timeout 120000 "$title" \
        valgrind --tool=callgrind --toggle-collect='QApplication::exec*' --collect-atstart=yes \
        --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null | sed -n 's/.*Collected : //p'
}
for ((i = 1; i <= 3; ++i)); do
    for name in calculator form; do
        instructions "${program[$name]}" >>"$results/$name.instructions"
    done
done
c=$(median "$results/calculator.instructions" 1)
f=$(median "$results/form.instructions" 1)
awk -v c="$c" -v f="$f" \
    'BEGIN { printf "%-22s %12d %12d %12s %9.2f%%\n", "instructions to loop", c, f, "", 100 * c / f }'
