#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Debian's and AppStream's own checkers on what the package script built: lintian,
# pedantic, on the source and binary packages that the .changes lists, and appstreamcli
# on the tree that the binary package installs (the metainfo, with the desktop entry and
# icon it names). lintian's overrides, each with its reason, are in debian/. One
# complaint of appstreamcli is let through: a component id that is no reverse domain
# name, since the project owns no domain and its desktop entry and icon are plainly
# "calculator".
# usage: package_checkers.sh PACKAGE_DIR
set -eu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

changes=$(ls "$1"/calculator_*.changes)
lintian --pedantic --fail-on error,warning "$changes"
echo "lintian --pedantic: no error, no warning"

dpkg-deb -x "$(ls "$1"/calculator_*.deb)" "$scratch/root"
status=0
appstreamcli validate-tree --no-net "$scratch/root" >"$scratch/appstream" 2>&1 || status=$?
cat "$scratch/appstream"
# 3 means complaints, which are read below; any other failure is one to validate at all.
[ "$status" -eq 0 ] || [ "$status" -eq 3 ] || exit 1
grep -q 'calculator.metainfo.xml' "$scratch/appstream" || { echo "no metainfo validated" >&2; exit 1; }
if grep -E '^ *[EW]:' "$scratch/appstream" | grep -v ' cid-desktopapp-is-not-rdns '; then
    exit 1
fi
echo "appstreamcli: no error, no warning but the component id's"
