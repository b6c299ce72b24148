#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the binary package a second time, as another packager would, and compares it
# with the one the package script built in the build folder (umask 022, locale C, time
# zone UTC, from the working tree): from a copy of the source whose files have other
# times, in a folder of another length (on another file system where /dev/shm offers
# one), under another umask, locale and time zone, minutes later, and without the
# checks, which must not change the package either. The packages must be the same
# bytes, the program's and its debugging symbols', with the changelog's time on every
# file; else diffoscope shows where they part.
# usage: reproducible_package.sh SOURCE_DIR PACKAGE_DIR
set -eu
source_dir=$1
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
copy=$scratch/a/longer/path/to/the/source

(
    umask 077
    mkdir -p "$copy"
    cd "$source_dir"
    git ls-files -z --cached --others --exclude-standard \
        | tar --null --files-from=- --ignore-failed-read -cf - | tar -C "$copy" -xf -
    cd "$copy"
    find . -exec touch -d 2001-02-03 {} +
    unset SOURCE_DATE_EPOCH
    LC_ALL=C.UTF-8 TZ=XYZ-10 DEB_BUILD_OPTIONS=nocheck scripts/package.sh "$scratch/out" -b >/dev/null
)
for first in "$2"/*.deb; do
    second=$scratch/out/$(basename "$first")
    if ! cmp -s "$first" "$second"; then
        echo "two builds of one source differ:" >&2
        diffoscope --text - --max-text-report-size 20000 "$first" "$second" | head -n 120 >&2 || true
        exit 1
    fi
    echo "$(basename "$first"): $(wc -c <"$first") bytes, sha256 $(sha256sum "$first" | cut -d' ' -f1)"
done
[ "$(ls "$2"/*.deb | wc -l)" = "$(ls "$scratch"/out/*.deb | wc -l)" ] \
    || { echo "the builds made other packages: $(ls "$2" "$scratch/out")" >&2; exit 1; }

epoch=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -STimestamp)
expected=$(TZ=UTC0 date -d "@$epoch" '+%F %T')
for package in "$2"/*.deb; do
    times=$(dpkg-deb --fsys-tarfile "$package" | TZ=UTC0 tar -tv --full-time | awk '{ print $4 " " $5 }' | sort -u)
    [ "$times" = "$expected" ] || { echo "file times in $package are not the changelog's ($expected): $times" >&2; exit 1; }
done
echo "the same bytes from both builds; every file dated $expected, the changelog's time"
