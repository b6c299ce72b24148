#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program with Qt's Wayland platform as the one client of a private weston
# on its headless backend, which quits when the program ends; exits with the
# program's status and shows its output.
# usage: on_wayland.sh PROGRAM [ARGUMENTS...]
set -eu
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"

# weston starts its client from a path without arguments: the command goes into a script.
quoted=
for word in "$@"; do
    quoted="$quoted '$(printf '%s' "$word" | sed "s/'/'\\\\''/g")'"
done
cat >"$runtime/client" <<CLIENT
#!/bin/sh
QT_QPA_PLATFORM=wayland $quoted >"$runtime/output" 2>&1
echo \$? >"$runtime/status"
CLIENT
chmod +x "$runtime/client"
printf '[core]\nidle-time=0\n[autolaunch]\npath=%s\nwatch=true\n' "$runtime/client" >"$runtime/weston.ini"

# Within the test's own limit, so that a run that hangs still shows what weston and the
# program wrote.
XDG_RUNTIME_DIR=$runtime timeout 45 weston --backend=headless-backend.so \
    --socket=calculator-test --config="$runtime/weston.ini" >"$runtime/weston.log" 2>&1 \
    || { status=$?
         echo "weston ended with $status (124: still running after 45 s)" >&2
         cat "$runtime/weston.log" "$runtime/output" >&2; exit 1; }
cat "$runtime/output"
test -f "$runtime/status" || { echo "weston never ran the program" >&2; cat "$runtime/weston.log" >&2; exit 1; }
exit "$(cat "$runtime/status")"
