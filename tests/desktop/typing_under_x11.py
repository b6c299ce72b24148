#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Types into the calculator as fast as X11 delivers keys: xdotool types 40
characters with no delay between them, and the display must end as 40 clicks on
their keys would leave it, with no key lost. Then takes steps back from the
keyboard: Ctrl+Z after Escape, Ctrl+Z after a failed expression (with the caret
at its end), and «Отменить» chosen in the display's menu with Shift+F10, an arrow
and Enter. Last, under a keymap of the English and the Russian layouts, with Caps
Lock switching them, the window's shortcuts on the keys of the Russian layout
(Ctrl+С copies, Ctrl+Я undoes, Ctrl+Ф selects the display), once as they come and
once with Caps Lock on. The display is read over AT-SPI, as a screen reader reads it.

    dbus-run-session -- tests/desktop/typing_under_x11.py build/src/calculator

The program runs on a display and an accessibility bus of the check's own. Debian's
python3-pyatspi is the client, hence the system's Python."""

import contextlib
import subprocess
import sys

from calculator_texts import PHRASES
from designed_form import TITLE
from private_desktop import end_on_termination, focus_window, start_accessibility_bus, \
    start_display, start_with_accessibility, wait_until, xdotool

TIMEOUT = 30  # seconds, for each thing the check waits for

# 40 characters, each a key: (1+2)×3-4÷5 = 8.2, ×10 = 82, +1234567 = 1234649,
# -49 = 1234600, ×2 (Return) = 2469200, ÷4 = 617300, +1.5 (a comma) = 617301.5.
TYPED = "(1+2)*3-4/5=*10=+1234567=-49=*2\n/4=+1,5="
SHOWN = "617301.5"
# Spaces in typed text press no key, whatever key has the focus.
SPACED = "1 + 2="
SPACED_SHOWN = "3"
# The keypad's point and 8 with NumLock off, as Delete and Up, leave the entry as it
# is; then ^ is the power ××, and : is ÷: 3×2××10÷4.
KEYPAD_WITHOUT_NUMLOCK = ["KP_Delete", "KP_Up"]
POWER = "*2^10:4="
POWER_SHOWN = "768"

# A Russian desktop's keymap: the English layout and the Russian one, which Caps Lock
# switches between; Shift+Caps Lock is Caps Lock.
KEYMAP = ["-layout", "us,ru", "-option", "grp:caps_toggle"]
# The window's shortcuts on the keys that carry C, V, Z and Y in the English layout,
# pressed in the Russian one, and Й with and without Ctrl: each row's steps are keys as
# xdotool names them, which presses a Cyrillic letter in the Russian group as a desktop
# with that layout on does, and the display after them. No step's display shows before
# its last key: the check never takes the display as it was for the step done.
RUSSIAN_KEYS = (
    ("Ctrl+С copies", (("Escape 1 1", "11"), ("ctrl+Cyrillic_es Escape", ""), ("ctrl+v", "11"))),
    ("Ctrl+М pastes", (("Escape 2 2", "22"), ("ctrl+c Escape", ""), ("ctrl+Cyrillic_em", "22"))),
    ("Ctrl+Я undoes", (("Escape 3 3", "33"), ("Escape", ""), ("ctrl+Cyrillic_ya", "33"))),
    ("Ctrl+Shift+Я redoes",
     (("Escape 4 4", "44"), ("Escape", ""), ("ctrl+z", "44"), ("ctrl+shift+Cyrillic_ya", ""))),
    ("Ctrl+Н redoes",
     (("Escape 5 5", "55"), ("Escape", ""), ("ctrl+z", "55"), ("ctrl+Cyrillic_en", ""))),
    ("Й squares", (("Escape 3", "3"), ("Cyrillic_shorti", "9"))),
    # Ctrl with a key types nothing: with й, 3 would square to 9, and +1= give 10.
    ("Ctrl+Й types nothing", (("Escape 3", "3"), ("ctrl+Cyrillic_shorti plus 1 equal", "4"))),
)
# The second time with Caps Lock on, where it switches the layouts: xdotool presses the
# key that carries Caps_Lock, with Shift.
CAPS_LOCK_STATES = (("as they come", []), ("with Caps Lock on", ["Caps_Lock"]))


def main(program):
    assert len(TYPED) == 40
    end_on_termination()
    with contextlib.ExitStack() as stack:
        start_display(stack, TIMEOUT)
        start_accessibility_bus(stack, TIMEOUT)
        # Only once the accessibility bus is up: the client connects on import.
        import pyatspi

        start_with_accessibility(stack, program, TIMEOUT)

        screen = focus_window(pyatspi, TITLE, TIMEOUT)
        display = screen.queryText()

        def selections():
            return [display.getSelection(i) for i in range(display.getNSelections())]

        def shows(expected, after):
            wait_until(lambda: display.getText(0, -1) == expected,
                       lambda: f"after {after} the display shows «{display.getText(0, -1)}», "
                               f"not «{expected}»", TIMEOUT)

        xdotool("type", "--delay", "0", TYPED)
        shows(SHOWN, "40 characters")
        xdotool("key", "Escape")
        xdotool("type", "--delay", "0", SPACED)
        shows(SPACED_SHOWN, f"«{SPACED}»")
        xdotool("key", *KEYPAD_WITHOUT_NUMLOCK)
        xdotool("type", "--delay", "0", POWER)
        shows(POWER_SHOWN, f"{' '.join(KEYPAD_WITHOUT_NUMLOCK)} and «{POWER}»")
        print(f"40 characters typed with no delay left «{SHOWN}», as 40 clicks do; "
              f"«{SPACED}» left «{SPACED_SHOWN}», and {' '.join(KEYPAD_WITHOUT_NUMLOCK)} "
              f"then «{POWER}» «{POWER_SHOWN}».")

        xdotool("key", "Escape")
        xdotool("type", "--delay", "0", "12+3")
        xdotool("key", "Escape")
        shows("", "Escape")
        xdotool("key", "ctrl+z")
        shows("12+3", "12+3, Escape and Ctrl+Z")

        xdotool("key", "Escape")
        xdotool("type", "--delay", "0", "(1+2=")
        xdotool("key", "ctrl+z")
        shows("(1+2", "(1+2= and Ctrl+Z")
        assert display.caretOffset == 4, f"after Ctrl+Z the caret is at {display.caretOffset}"
        print("Ctrl+Z brought back «12+3» after Escape, and «(1+2» with the caret at its end.")

        # The display's menu from the keyboard: Shift+Tab from the first key reaches the
        # display, Shift+F10 opens its menu on the first item, and Up runs round to the
        # last item that can be chosen, «Отменить» while there is nothing to redo.
        undo = PHRASES["undo"]
        xdotool("key", "Escape")
        xdotool("type", "--delay", "0", "7*6")
        xdotool("key", "Escape")
        shows("", "7*6 and Escape")
        xdotool("key", "shift+Tab")
        wait_until(lambda: screen.getState().contains(pyatspi.STATE_FOCUSED),
                   lambda: "Shift+Tab never reached the display", TIMEOUT)
        xdotool("key", "shift+F10")
        xdotool("key", "Up")
        xdotool("key", "Return")
        shows("7×6", f"«{undo}» chosen in the display's menu")
        print(f"«{undo}» chosen with Shift+F10, Up and Enter brought back «7×6».")

        # The display keeps the focus that Shift+Tab gave it: Ctrl+Ф is its own.
        subprocess.run(["setxkbmap", *KEYMAP], check=True, timeout=TIMEOUT)
        for caps_lock, keys in CAPS_LOCK_STATES:
            if keys:
                xdotool("key", *keys)
            for what, steps in RUSSIAN_KEYS:
                for step, shown in steps:
                    xdotool("key", *step.split())
                    shows(shown, f"«{step}» ({what}, {caps_lock})")
            xdotool("key", "ctrl+Cyrillic_ef")
            whole = [(0, len(display.getText(0, -1)))]
            wait_until(lambda: selections() == whole,
                       lambda: f"after Ctrl+Ф ({caps_lock}) the display's selection is "
                               f"{selections()}, not {whole}", TIMEOUT)
            print(f"In the Russian layout, {caps_lock}: "
                  f"{', '.join(what for what, _ in RUSSIAN_KEYS)}, "
                  "and Ctrl+Ф selects the display.")


if __name__ == "__main__":
    main(*sys.argv[1:])
