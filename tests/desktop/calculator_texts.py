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
# The words in which the calculator has its display said.
WORDS = TEXTS["SpokenWord"]
