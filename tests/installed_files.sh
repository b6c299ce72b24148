#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks what a desktop's menu needs.
# usage: installed_files.sh BUILD_DIR
set -eu
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null

test -x "$prefix/bin/calculator"
entry="$prefix/share/applications/calculator.desktop"
desktop-file-validate "$entry"
grep -qx 'Name=Калькулятор' "$entry"
grep -qx 'Exec=calculator' "$entry"
grep -qx 'Icon=calculator' "$entry"
grep -qx 'Categories=Utility;Calculator;' "$entry"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/calculator.svg"
echo "installed: bin/calculator, the desktop entry and the hicolor icon"
