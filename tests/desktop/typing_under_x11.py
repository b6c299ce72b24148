#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Types into the calculator as fast as X11 delivers keys: xdotool types 40
characters with no delay between them, and the display must end as 40 clicks on
their keys would leave it, with no key lost. The display is read over AT-SPI,
as a screen reader reads it.

    dbus-run-session -- tests/desktop/typing_under_x11.py build/src/calculator

The program runs on a display and an accessibility bus of the check's own. Debian's
python3-pyatspi is the client, hence the system's Python."""

import contextlib
import os
import subprocess
import sys
import tempfile

from private_desktop import end_on_termination, start, start_accessibility_bus, \
    start_display, wait_until

TITLE = "Калькулятор"
TIMEOUT = 30  # seconds, for each thing the check waits for

# 40 characters, each a key: (1+2)×3-4÷5 = 8.2, ×10 = 82, +1234567 = 1234649,
# -49 = 1234600, ×2 (Return) = 2469200, ÷4 = 617300, +1.5 (a comma) = 617301.5.
TYPED = "(1+2)*3-4/5=*10=+1234567=-49=*2\n/4=+1,5="
SHOWN = "617301.5"


def descendants(accessible):
    for child in accessible:
        yield child
        yield from descendants(child)


def main(program):
    assert len(TYPED) == 40
    end_on_termination()
    with contextlib.ExitStack() as stack:
        start_display(stack, TIMEOUT)
        start_accessibility_bus(stack, TIMEOUT)
        # Only once the accessibility bus is up: the client connects on import.
        import pyatspi

        runtime = stack.enter_context(tempfile.TemporaryDirectory())
        start(stack, [program], TIMEOUT, env=dict(os.environ, QT_QPA_PLATFORM="xcb",
                                                  QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                                  XDG_RUNTIME_DIR=runtime))

        def window():
            desktop = pyatspi.Registry.getDesktop(0)
            return next((frame for application in desktop if application is not None
                         for frame in application if frame is not None and frame.name == TITLE),
                        None)

        wait_until(lambda: window() is not None, lambda: f"no window «{TITLE}»", TIMEOUT)
        display = next(widget for widget in descendants(window())
                       if widget.getRole() == pyatspi.ROLE_NOTIFICATION).queryText()

        def xdotool(*arguments):
            return subprocess.run(["xdotool", *arguments], check=True, timeout=TIMEOUT,
                                  capture_output=True, text=True).stdout

        # No window manager gives the window the focus: xdotool does, and waits for it.
        window_id = xdotool("search", "--sync", "--name", f"^{TITLE}$").split()[0]
        xdotool("windowfocus", "--sync", window_id)
        wait_until(lambda: window().getState().contains(pyatspi.STATE_ACTIVE),
                   lambda: "the window never became active", TIMEOUT)
        xdotool("type", "--delay", "0", TYPED)
        wait_until(lambda: display.getText(0, -1) == SHOWN,
                   lambda: f"the display shows «{display.getText(0, -1)}», not «{SHOWN}»",
                   TIMEOUT)
    print(f"40 characters typed with no delay left «{SHOWN}», as 40 clicks do.")


if __name__ == "__main__":
    main(*sys.argv[1:])
