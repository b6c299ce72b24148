#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The evaluate tool says why it fails, on standard error, as standard tools do, and exits
# with a failure; a reader that went away (a closed pipe) is no news.
# Usage: evaluate_fails_loudly.sh EVALUATE
set -u
evaluate=$1
failed=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs the tool with the redirections given and checks its status and its words.
# expect STATUS STDERR REDIRECTIONS
expect() {
    status=$1 said=$2 redirections=$3
    eval "printf '2+2\n' | \"\$evaluate\" $redirections" 2>"$scratch/stderr"
    got=$?
    if [ "$status" = failure ] && [ "$got" -eq 0 ] || [ "$status" = success ] && [ "$got" -ne 0 ]; then
        echo "evaluate $redirections: exit status $got, not $status" >&2
        failed=1
    fi
    if [ "$(cat "$scratch/stderr")" != "$said" ]; then
        echo "evaluate $redirections said «$(cat "$scratch/stderr")», not «$said»" >&2
        failed=1
    fi
}

expect failure "evaluate: write error: No space left on device" '>/dev/full'
expect failure "evaluate: write error: Bad file descriptor" '>&-'
expect failure "evaluate: read error: Is a directory" '</ >/dev/null'
expect failure "evaluate: read error: Bad file descriptor" '<&- >/dev/null'
expect failure "evaluate: unknown option: --what
usage: evaluate [--why] <expressions >answers" '--what >/dev/null'
expect success "" '>/dev/null'

# A closed pipe: the reader takes one answer of many and goes.
yes 1+1 | head -n 1000000 | "$evaluate" 2>"$scratch/stderr" | head -n 1 >/dev/null
if [ -s "$scratch/stderr" ]; then
    echo "evaluate into a closed pipe said «$(cat "$scratch/stderr")»" >&2
    failed=1
fi
exit $failed
