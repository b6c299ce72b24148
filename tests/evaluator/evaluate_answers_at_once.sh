#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The evaluate tool answers each line as soon as it is sent, while its input stays open:
# a caller can send one line and wait for its answer. Usage: evaluate_answers_at_once.sh EVALUATE
set -eu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkfifo "$scratch/in" "$scratch/out"
"$1" <"$scratch/in" >"$scratch/out" &
exec 3>"$scratch/in" 4<"$scratch/out"

for line in '2+2' '1/0' '2**64'; do
    printf '%s\n' "$line" >&3
    # Waits for the answer at most 10 seconds: a tool that holds it back fails here.
    answer=$(timeout 10 head -n 1 <&4) || { echo "no answer to $line while the input is open" >&2; exit 1; }
    echo "$line -> $answer"
done
exec 3>&-
wait
