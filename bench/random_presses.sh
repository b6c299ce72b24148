#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the random-press run's clicks in a Release build, headless: the same keys as
# tests/tst_random_presses for the same seed. Fails when a click takes a second or more.
#
#   bench/random_presses.sh [PRESSES]      (RANDOM_PRESSES_SEED=<seed> replays a run)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh bench

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCALCULATOR_BENCHMARK=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target random_presses
QT_QPA_PLATFORM=offscreen "$build/bench/random_presses/random_presses" "$@"
