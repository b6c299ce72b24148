#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The keypad's presses in this tree and in an older commit, side by side in one run:
# bench_keypad's CPU time per sequence of keys (the best of five rounds, the two builds
# taking turns, so that both meet the same load), and the instructions that callgrind
# counts for the same sequences (press_keys; a typical one repeated 200 times, a heavy
# one once, less a run on empty input). Both builds use this tree's benchmark sources,
# which need nothing of the keypad but Keypad::press.
#
#   bench/compare_presses.sh COMMIT
older_commit=${1:?"name the older commit to compare with"}
# shellcheck source=bench/build.sh
source "$(dirname "$0")/build.sh"

older=$(mktemp -d)
scratch=$(mktemp -d)
trap 'rm -rf "$older" "$scratch"' EXIT
git archive "$older_commit" | tar -x -C "$older"
cp bench/bench_keypad.cpp bench/run_benchmarks.h bench/press_keys.cpp bench/gmp_memory.h bench/gmp_memory.cpp "$older/bench/"
grep -q bench_keypad "$older/bench/CMakeLists.txt" || cat >>"$older/bench/CMakeLists.txt" <<'CMAKE'
add_executable(bench_keypad bench_keypad.cpp gmp_memory.cpp)
target_link_libraries(bench_keypad PRIVATE keypad PkgConfig::GMP benchmark::benchmark)
add_executable(press_keys press_keys.cpp)
target_link_libraries(press_keys PRIVATE keypad)
CMAKE
build_targets . "$build" bench_keypad press_keys
build_targets "$older" "$older/build" bench_keypad press_keys
builds=("$build/bench" "$older/build/bench")

# Rounds of bench_keypad, both builds in turn: name<TAB>build<TAB>CPU time in µs.
for _ in 1 2 3 4 5; do
    for build in 0 1; do
        "${builds[$build]}/bench_keypad" --benchmark_min_time=0.2 --benchmark_format=csv 2>/dev/null |
            awk -F, -v build="$build" '
                NR > 1 { time = $4; if ($5 == "ms") time *= 1000; gsub(/"/, "", $1); print $1 "\t" build "\t" time }'
    done
done >"$scratch/times"

: >"$scratch/empty"
for build in 0 1; do
    empty=$(instructions "$scratch/empty" "${builds[$build]}/press_keys")
    "${builds[0]}/bench_keypad" --benchmark_list_tests | while IFS= read -r name; do
        keys=${name#*/}
        repeats=$([[ $name == typical/* ]] && echo 200 || echo 1)
        for _ in $(seq "$repeats"); do echo "$keys"; done >"$scratch/lines"
        total=$(instructions "$scratch/lines" "${builds[$build]}/press_keys")
        printf '%s\t%s\t%d\n' "$name" "$build" $(((total - empty) / repeats))
    done
done >"$scratch/instructions"

printf '%-44s %14s %14s %16s %16s\n' "keys" "µs, this tree" "µs, $older_commit" \
    "instr., this tree" "instr., $older_commit"
"${builds[0]}/bench_keypad" --benchmark_list_tests | while IFS= read -r name; do
    best() { awk -F'\t' -v name="$name" -v build="$1" '$1 == name && $2 == build { if (best == "" || $3 < best) best = $3 } END { printf "%.2f", best }' "$scratch/times"; }
    counted() { awk -F'\t' -v name="$name" -v build="$1" '$1 == name && $2 == build { print $3 }' "$scratch/instructions"; }
    printf '%-44s %14s %14s %16s %16s\n' "$name" "$(best 0)" "$(best 1)" "$(counted 0)" "$(counted 1)"
done
