#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the typical calculator lines that the evaluator's speed is measured on: small
integers and reals in the shapes the keys make, seeded so that every run gets the same
lines. Usage: typical_lines.py [count] [seed]"""

import random
import sys


def small(rng):
    return str(rng.randint(0, 99))


def integer(rng):
    return str(rng.choice([rng.randint(0, 9), rng.randint(10, 999), rng.randint(1000, 999999999)]))


def real(rng):
    return rng.choice([f"{rng.randint(0, 99)}.{rng.randint(0, 99)}", f"0.{rng.randint(1, 9)}",
                       f"{rng.randint(1, 9)}.{rng.randint(0, 9)}e+{rng.randint(16, 30)}"])


def number(rng):
    return integer(rng) if rng.random() < 0.7 else real(rng)


SHAPES = [
    lambda r: f"{small(r)}*{small(r)}+{small(r)}",
    lambda r: f"{real(r)}/{small(r)}",
    lambda r: f"2**{r.randint(2, 70)}",
    lambda r: f"({small(r)}+{small(r)})*{small(r)}-{small(r)}/{r.randint(1, 9)}",
    lambda r: f"{real(r)}+{real(r)}",
    lambda r: f"sqrt({integer(r)})",
    lambda r: f"{integer(r)}//{r.randint(1, 99)}",
    lambda r: f"{integer(r)}*{integer(r)}",
    lambda r: f"{number(r)}-{number(r)}",
    lambda r: f"{small(r)}/{r.randint(1, 99)}",
    lambda r: f"-{small(r)}**2",
    lambda r: f"{number(r)}*(1+{small(r)}/100)",
    lambda r: f"{number(r)}",
]


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 20261215)
    sys.stdout.write("".join(rng.choice(SHAPES)(rng) + "\n" for _ in range(count)))


main()
