#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building the calculator needs, and with
# "test" also those that its tests need. Runs apt-get only for what is missing.
set -euo pipefail

packages=(cmake g++ make pkg-config qt6-base-dev libgmp-dev
          fonts-crosextra-carlito fonts-dejavu-core)
if [[ "${1:-}" == test ]]; then
    packages+=(clang libclang-rt-14-dev dpkg-dev file desktop-file-utils weston qt6-wayland
              lintian appstream)
    # The screen-reader check: an accessibility bus, an AT-SPI client and a display.
    packages+=(dbus at-spi2-core python3-pyatspi xvfb)
fi
if [[ "${1:-}" == bench ]]; then
    packages+=(libbenchmark-dev time libxcb1-dev xvfb valgrind)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
        || missing+=("$package")
done
((${#missing[@]} == 0)) && exit 0

as_root=()
if ((EUID != 0)); then
    command -v sudo >/dev/null || { echo "Installing ${missing[*]} needs root or sudo." >&2; exit 1; }
    as_root=(sudo)
fi
echo "Installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
