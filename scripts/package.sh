#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source and binary packages with dpkg-buildpackage, unsigned; the
# build runs the project's fast checks, unless DEB_BUILD_OPTIONS holds nocheck.
# dpkg-buildpackage writes the packages beside the source folder, so it builds in a
# copy of the files that git tracks, or would (all but build folders outside a git
# checkout), made in the output folder: build/package/ unless a folder is given
# first; the copy goes once built. Further arguments go to dpkg-buildpackage.
# usage: scripts/package.sh [OUTPUT_DIR] [dpkg-buildpackage option...]
set -euo pipefail
cd "$(dirname "$0")/.."

output=build/package
if [[ $# -gt 0 && $1 != -* ]]; then
    output=$1
    shift
fi
scripts/setup.sh package
mkdir -p "$output"
output=$(realpath "$output")
version=$(dpkg-parsechangelog -SVersion)
copy=$output/calculator-$version
rm -rf "$copy"
rm -f "$output"/calculator_"$version"[._]* "$output"/calculator-dbgsym_"$version"_*
mkdir "$copy"
trap 'rm -rf "$copy"' EXIT

if [[ -e .git ]]; then
    git ls-files -z --cached --others --exclude-standard
else
    find . -path './build*' -prune -o ! -type d -print0
fi | tar --null --files-from=- --ignore-failed-read -cf - | tar -C "$copy" -xf -
(cd "$copy" && dpkg-buildpackage -us -uc -jauto "$@")

echo "The packages are in $output:"
ls "$output"/calculator_"$version"[._]* "$output"/calculator-dbgsym_"$version"_* 2>/dev/null \
    | sed 's|.*/|  |'
