#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the binary package that the package script built: the files it installs, the
# version that the changelog gives it against the project's, and the run-time
# dependencies it declares against those the README states.
# usage: debian_package.sh PACKAGE_DIR PROJECT_VERSION README
set -eu
package=$(ls "$1"/calculator_*.deb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$package" "$scratch"

test -x "$scratch/usr/bin/calculator"
test -f "$scratch/usr/share/applications/calculator.desktop"
test -f "$scratch/usr/share/icons/hicolor/scalable/apps/calculator.svg"
test -f "$scratch/usr/share/metainfo/calculator.metainfo.xml"
gzip -dc "$scratch/usr/share/man/man1/calculator.1.gz" | grep -q '^\.TH CALCULATOR 1 '
grep -q '^Files: \*$' "$scratch/usr/share/doc/calculator/copyright"
gzip -dc "$scratch/usr/share/doc/calculator/changelog.gz" | grep -q '^calculator ('

version=$(dpkg-deb -f "$package" Version)
[ "$version" = "$2" ] || { echo "the package is version $version, the project $2" >&2; exit 1; }
# The README states the dependencies as the package does, less the least versions.
for field in Depends Recommends; do
    stated=$(dpkg-deb -f "$package" "$field" | sed 's/ *([^)]*)//g')
    promised=$(sed -n "s/^$field: //p" "$3")
    [ "$stated" = "$promised" ] \
        || { echo "$field: the package states «$stated», the README «$promised»" >&2; exit 1; }
done
depends=$(dpkg-deb -f "$package" Depends)
recommends=$(dpkg-deb -f "$package" Recommends)
echo "$(basename "$package"): Depends: $depends; Recommends: $recommends"
dpkg-deb -c "$package"
