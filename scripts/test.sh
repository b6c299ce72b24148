#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test: once in a
# plain build, once with AddressSanitizer and UndefinedBehaviorSanitizer. Each
# pass states every option it relies on, whatever an earlier configure of its
# folder left in the cache, and a pass that finds no test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh test
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
    -DCALCULATOR_SANITIZE=OFF -DCALCULATOR_FUZZ=OFF
cmake --build build --parallel "$jobs"
ctest --test-dir build --no-tests=error --output-on-failure --parallel "$jobs"

CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=ON -DCALCULATOR_SANITIZE=ON -DCALCULATOR_FUZZ=ON
cmake --build build-sanitize --parallel "$jobs"
ctest --test-dir build-sanitize --no-tests=error --output-on-failure --parallel "$jobs"
