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
# The menu names the program as its window's title does.
title=$(python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import designed_form; print(designed_form.TITLE)' \
    "$(dirname "$0")")
grep -qx "Name=$title" "$entry"
grep -qx 'Exec=calculator' "$entry"
grep -qx 'Icon=calculator' "$entry"
grep -qx 'Categories=Utility;Calculator;' "$entry"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/calculator.svg"
grep -q '<launchable type="desktop-id">calculator.desktop</launchable>' \
    "$prefix/share/metainfo/calculator.metainfo.xml"
grep -q '^\.TH CALCULATOR 1 ' "$prefix/share/man/man1/calculator.1"

# Qt and GMP are the system's: neither program searches anywhere else for its
# libraries, least of all the working directory, which an empty entry would mean.
for program in "$1/src/calculator" "$prefix/bin/calculator"; do
    if readelf -d "$program" | grep -E 'RUNPATH|RPATH'; then
        echo "$program has a library search path of its own" >&2
        exit 1
    fi
done
echo "installed: bin/calculator with no search path, the desktop entry, the hicolor icon,"
echo "the metainfo and the manual page"
