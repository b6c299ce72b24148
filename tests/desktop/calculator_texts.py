# SPDX-License-Identifier: GPL-3.0-or-later
"""The calculator's texts as message.h writes them, each enumeration's under the names
of its values: TEXTS["Message"]["division_by_zero"], TEXTS["SpokenWord"]["plus"]. The
program calculator_texts prints them; CTest names it in CALCULATOR_TEXTS."""

import json
import os
import subprocess
import sys

_program = os.environ.get("CALCULATOR_TEXTS")
if not _program:
    sys.exit("CALCULATOR_TEXTS should name the program that prints the calculator's texts "
             "(build/tests/keypad/calculator_texts)")
TEXTS = json.loads(subprocess.run([_program], check=True, capture_output=True,
                                  encoding="utf-8").stdout)
MESSAGES = TEXTS["Message"]
REFUSALS = TEXTS["Refusal"]
REASONS = TEXTS["FailureReason"]
PHRASES = TEXTS["Phrase"]
# The words in which the calculator has its display said.
WORDS = TEXTS["SpokenWord"]


def failure_announcement(message, reason):
    """What a screen reader hears of a failed result key: the message and the note of
    its reason (a FailureReason's name, one that names no part), said as one."""
    return TEXTS["FailureAnnouncement"].replace("%1", message).replace("%2", REASONS[reason])
