#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long espeak-ng's Russian voice, the one Orca speaks through here, takes to say
# each text given: the length in seconds of the sound it writes, then the text.
#     bench/speech_lengths.sh 55.0000000000000 55
# shellcheck source=bench/build.sh
source "$(dirname "$0")/build.sh"

sound=$(mktemp --suffix=.wav)
trap 'rm -f "$sound"' EXIT
for text in "$@"; do
    espeak-ng -v ru -w "$sound" -- "$text"
    printf '%5.2f s  %s\n' "$(soxi -D "$sound")" "$text"
done
