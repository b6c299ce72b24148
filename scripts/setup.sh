#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building the calculator needs; with "package"
# also those that dpkg-buildpackage needs, with "test" those and the ones its tests need.
# Runs apt-get only for what is missing.
set -euo pipefail

packages=(cmake g++ make pkg-config qt6-base-dev libgmp-dev libxcb1-dev
          fonts-crosextra-carlito fonts-dejavu-core)
# The source and binary packages, built by dpkg-buildpackage with debhelper; the tests
# that run during the build need the fonts above and adwaita-qt6 below.
if [[ "${1:-}" == package || "${1:-}" == test ]]; then
    packages+=(dpkg-dev debhelper adwaita-qt6)
fi
if [[ "${1:-}" == test ]]; then
    packages+=(clang libclang-rt-14-dev desktop-file-utils weston qt6-wayland lintian appstream
              git diffoscope-minimal autopkgtest)
    # The screen-reader checks: an accessibility bus, an AT-SPI client and a display;
    # and Orca speaking through espeak-ng, on a desktop with a window manager.
    # xvfb-run, for checks on X11, needs xauth; setxkbmap sets the typing check's layouts.
    packages+=(dbus at-spi2-core python3-pyatspi xvfb xauth x11-xkb-utils
               orca speech-dispatcher speech-dispatcher-espeak-ng openbox xdotool)
    # The desktop styles that the window's look is compared under.
    packages+=(adwaita-qt6)
fi
if [[ "${1:-}" == bench ]]; then
    # espeak-ng and sox measure how long speech takes (bench/speech_lengths.sh).
    packages+=(libbenchmark-dev time xvfb valgrind espeak-ng sox)
    # The typing latency beside a peer (bench/key_latency.sh).
    packages+=(libxcb-damage0-dev libxcb-xtest0-dev xdotool galculator)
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
