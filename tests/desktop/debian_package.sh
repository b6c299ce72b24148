#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb, unpacks it into a scratch root and checks its files and the
# run-time dependencies it declares.
# usage: debian_package.sh BUILD_DIR
set -eu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$1" && cpack -G DEB -B "$scratch/out" >/dev/null)
package=$(ls "$scratch"/out/calculator_*.deb)
dpkg-deb -x "$package" "$scratch/root"

test -x "$scratch/root/usr/bin/calculator"
test -f "$scratch/root/usr/share/applications/calculator.desktop"
test -f "$scratch/root/usr/share/icons/hicolor/scalable/apps/calculator.svg"
test -f "$scratch/root/usr/share/metainfo/calculator.metainfo.xml"

depends=$(dpkg-deb -f "$package" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libgmp10 fonts-crosextra-carlito; do
    echo "$depends" | grep -q "$needed" || { echo "Depends lacks $needed: $depends" >&2; exit 1; }
done
recommends=$(dpkg-deb -f "$package" Recommends)
echo "$recommends" | grep -q qt6-wayland || { echo "Recommends lacks qt6-wayland: $recommends" >&2; exit 1; }
echo "$(basename "$package"): Depends: $depends; Recommends: $recommends"
