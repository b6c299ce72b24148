# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by every benchmark script: it runs from the repository's root with the
# benchmarks' tools installed, and measures a Release build of its own.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh bench

# The build folder that the scripts share.
# shellcheck disable=SC2034
build="build-bench"

# build_targets SOURCE BUILD TARGET...: configures SOURCE in BUILD as a Release build
# with the benchmarks and without the tests, and builds the targets.
build_targets() {
    local source=$1 folder=$2
    shift 2
    cmake -S "$source" -B "$folder" -DCMAKE_BUILD_TYPE=Release -DCALCULATOR_BENCHMARK=ON \
        -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$folder" --parallel "$(nproc)" --target "$@" >/dev/null
}

# instructions INPUT PROGRAM [ARGUMENT...]: the instructions that callgrind counts
# while the program reads the input.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "${@:2}" <"$1" 2>&1 >/dev/null |
        sed -n 's/.*Collected : //p'
}
