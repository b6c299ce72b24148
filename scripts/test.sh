#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test: once in a
# plain build, once with AddressSanitizer and UndefinedBehaviorSanitizer. Each
# pass states every option it relies on, its compiler included, whatever an
# earlier configure of its folder left in the cache, and a pass that finds no
# test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh test
jobs=$(nproc)

# Configures a folder with the compiler given and the options that follow. CMake
# keeps the compiler of a folder's first configure; told another one later, it
# empties the cache and forgets the build type given along with it. A folder
# made with another compiler is therefore configured afresh.
configure() {
    local folder=$1 compiler
    compiler=$(command -v "$2")
    shift 2
    local fresh=()
    grep -qsx "CMAKE_CXX_COMPILER:[A-Z]*=$compiler" "$folder/CMakeCache.txt" || fresh=(--fresh)
    cmake "${fresh[@]}" -S . -B "$folder" -DCMAKE_CXX_COMPILER="$compiler" "$@"
}

configure build g++ -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
    -DCALCULATOR_SANITIZE=OFF -DCALCULATOR_FUZZ=OFF
cmake --build build --parallel "$jobs"
ctest --test-dir build --no-tests=error --output-on-failure --parallel "$jobs"

configure build-sanitize clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=ON -DCALCULATOR_SANITIZE=ON -DCALCULATOR_FUZZ=ON
cmake --build build-sanitize --parallel "$jobs"
ctest --test-dir build-sanitize --no-tests=error --output-on-failure --parallel "$jobs"
