#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the calculator and the evaluate tool (build/src/evaluate,
# for scripts), and opens the calculator.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel "$(nproc)" --target calculator evaluate

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "Built build/src/calculator, but there is no display to open it on (DISPLAY is not set)." >&2
    exit 1
fi
# Started from the repository's root, the window finds its icon in img/.
exec build/src/calculator
