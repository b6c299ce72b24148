#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package alone: installs what is missing for building and for
# cpack, builds a Release without the tests in build-package/ and runs cpack there.
# Arguments go to CMake's configure, e.g. -DCALCULATOR_MAINTAINER="Name <address>".
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh package
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCALCULATOR_SANITIZE=OFF -DCALCULATOR_FUZZ=OFF -DCALCULATOR_BENCHMARK=OFF "$@"
cmake --build build-package --parallel "$(nproc)"
(cd build-package && cpack -G DEB)
echo "The package is $(ls "$PWD"/build-package/calculator_*.deb)"
