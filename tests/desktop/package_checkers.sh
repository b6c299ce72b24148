#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Debian's and AppStream's own checkers on what the build packages: lintian on
# the .deb, appstreamcli on the tree it installs (the metainfo, with the desktop
# entry and icon it names). Two complaints are let through: lintian's about the
# default maintainer address, which the packager sets (CALCULATOR_MAINTAINER), and
# appstreamcli's about a component id that is no reverse domain name, since the
# project owns no domain and its desktop entry and icon are plainly "calculator".
# usage: package_checkers.sh BUILD_DIR
set -eu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$1" && cpack -G DEB -B "$scratch/out" >/dev/null)
package=$(ls "$scratch"/out/calculator_*.deb)

lintian --fail-on error,warning \
    --suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog "$package"
echo "lintian: no error, no warning"

dpkg-deb -x "$package" "$scratch/root"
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
