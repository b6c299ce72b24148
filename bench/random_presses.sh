#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the random-press run's clicks in a Release build, headless: the same keys as
# tests/tst_random_presses for the same seed. Fails when a click takes a second or more.
#
#   bench/random_presses.sh [PRESSES]      (RANDOM_PRESSES_SEED=<seed> replays a run)
# shellcheck source=bench/build.sh
source "$(dirname "$0")/build.sh"

build_targets . "$build" random_presses
QT_QPA_PLATFORM=offscreen "$build/bench/random_presses/random_presses" "$@"
