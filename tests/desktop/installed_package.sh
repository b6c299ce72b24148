#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the binary package on this machine as a user would, with apt; starts the
# program as a desktop's menu does, by the Exec line of its desktop entry, from the
# root folder, and waits for its window; then removes the package and checks that
# nothing of it is left, not even for a purge. Needs root, or sudo, and a display
# (xvfb-run).
# Runs are one at a time on a machine; a calculator that someone installed is left
# alone, and the check fails.
# usage: xvfb-run -a -s -noreset installed_package.sh PACKAGE_DIR
set -eu
package=$(realpath "$(ls "$1"/calculator_*.deb)")
title=$(cd "$(dirname "$0")" && python3 -c "from designed_form import TITLE; print(TITLE)")
timeout=60
as_root=""
[ "$(id -u)" = 0 ] || as_root=sudo
apt_get() {
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=600 "$@" >/dev/null
}
installed() {
    dpkg-query -W -f='${db:Status-Status}' calculator 2>/dev/null | grep -qv '^not-installed$'
}

exec 9>/run/lock/calculator-installed-package-check
flock 9
if installed; then
    echo "calculator is installed on this machine; the check installs and removes it" >&2
    exit 1
fi
program=""
trap '[ -z "$program" ] || kill "$program" 2>/dev/null; installed && apt_get purge calculator' EXIT

apt_get install --no-install-recommends "$package"
files=$(dpkg-query -L calculator)

entry=/usr/share/applications/calculator.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry" | sed 's/ *%[fFuUdDnNickvm]//g')
[ -n "$exec_line" ] || { echo "$entry has no Exec line" >&2; exit 1; }
# The Exec line is a command and its arguments, split at spaces as a desktop splits it.
# shellcheck disable=SC2086
(cd / && exec $exec_line) &
program=$!
if ! window=$(timeout "$timeout" xdotool search --sync --onlyvisible --name "^$title\$"); then
    echo "«$exec_line» showed no window «$title» in $timeout s" >&2
    exit 1
fi
echo "«$exec_line», as the desktop entry starts it, shows the window «$title» ($window)"
kill "$program"
wait "$program" || true
program=""

apt_get remove calculator
if installed; then
    echo "after remove: $(dpkg-query -W -f='${db:Status-Abbrev}' calculator); a purge would find more" >&2
    exit 1
fi
left=$(echo "$files" | while read -r path; do
    [ -d "$path" ] || [ ! -e "$path" ] || echo "$path"
done)
[ -z "$left" ] || { echo "left after remove: $left" >&2; exit 1; }
[ ! -e /usr/share/doc/calculator ] || { echo "left after remove: /usr/share/doc/calculator" >&2; exit 1; }
echo "removed: none of its $(echo "$files" | wc -l) paths' files left, nothing for a purge"
