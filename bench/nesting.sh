#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The time and memory that the evaluate tool takes for one line of deep nesting, at 10 MB
# and 100 MB: brackets around one number, ((…(1)…)), and a sum opened in each bracket,
# (1+(1+…1)…), where every level keeps an operand waiting. CPU time (user + system) is
# steadier than the wall clock on a shared machine; memory is the peak resident set,
# the line itself included. Further evaluate programs given as arguments (an older
# build, say) are measured side by side.
#
#   bench/nesting.sh [EVALUATE...]      (default build/src/evaluate)
set -euo pipefail
cd "$(dirname "$0")/.."
programs=("${@:-build/src/evaluate}")
lines=$(mktemp -d)
trap 'rm -rf "$lines"' EXIT

python3 - "$lines" <<'PYTHON'
import sys
folder = sys.argv[1]
for megabytes in (10, 100):
    size = megabytes * 1_000_000
    levels = size // 2
    with open(f"{folder}/brackets-{megabytes}", "w") as line:
        line.write("(" * levels + "1" + ")" * levels + "\n")
    levels = size // 4
    with open(f"{folder}/sums-{megabytes}", "w") as line:
        line.write("(1+" * levels + "1" + ")" * levels + "\n")
PYTHON

printf '%-32s %-10s %6s %10s %10s %14s\n' evaluate line MB "cpu s" "peak MB" "bytes/level"
for program in "${programs[@]}"; do
    for shape in brackets sums; do
        # "(" and ")" make a level of brackets, "(1+" and ")" one of sums.
        divisor=2
        [ "$shape" = sums ] && divisor=4
        for megabytes in 10 100; do
            levels=$((megabytes * 1000000 / divisor))
            read -r cpu peak_kb < <(/usr/bin/time -f '%U %S %M' "$program" \
                <"$lines/$shape-$megabytes" 2>&1 >/dev/null | awk '{ print $1 + $2, $3 }')
            # Less the line itself, which the tool holds whole while it reads it.
            printf '%-32s %-10s %6d %10.2f %10d %14.1f\n' "$program" "$shape" "$megabytes" \
                "$cpu" $((peak_kb / 1000)) \
                "$(awk -v kb="$peak_kb" -v mb="$megabytes" -v n="$levels" \
                    'BEGIN { print (kb * 1000 - mb * 1e6) / n }')"
        done
    done
done
