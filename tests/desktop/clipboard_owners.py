#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whatever program owns X11's clipboard, the calculator keeps answering.

    dbus-run-session -- tests/desktop/clipboard_owners.py build/src/calculator \
        build/tests/desktop/clipboard_owner

With an owner that never answers (a frozen program), Ctrl+V and then 5, and a middle
click on the display and then 6: each digit shows within ANSWERED_WITHIN and before
the paste gives up, which it does with a note that a screen reader hears and no
change to the display; the display's menu opens as soon, twice in a row.
With an owner of 100 MB: the menu opens as soon, and Ctrl+V is refused as too long
without reading the text into memory (how soon is printed). The program is watched over AT-SPI,
each event timed as it arrives; keys and clicks come from xdotool."""

import contextlib
import os
import re
import subprocess
import sys
import time
from pathlib import Path

from calculator_texts import PHRASES, REFUSALS
from designed_form import TITLE
from private_desktop import end_on_termination, focus_window, notice_words, start, \
    start_accessibility_bus, start_display, start_with_accessibility, wait_until, xdotool

TIMEOUT = 30  # seconds, for each thing the check waits for
# How soon a key, or the display's menu, must be answered whatever the clipboard does,
# from when xdotool has handed it to X: starting xdotool may take a loaded machine longer.
ANSWERED_WITHIN = 0.2  # seconds
# How many times the paste of 100 MB is tried while its owner is too slow to answer.
PASTE_TRIES = 3
# How much the calculator's peak memory may grow while it refuses 100 MB.
LARGEST_GROWTH = 16 << 20  # bytes
LARGE_CLIPBOARD = 100_000_000  # characters


NOT_ANSWERING = REFUSALS["clipboard_not_answering"]
TOO_LONG = REFUSALS["paste_too_long"]
PASTE = PHRASES["paste"]


def peak_memory(process):
    status = Path(f"/proc/{process.pid}/status").read_text()
    return int(re.search(r"^VmHWM:\s*(\d+) kB", status, re.MULTILINE).group(1)) * 1024


def main(program, owner_program):
    end_on_termination()
    with contextlib.ExitStack() as stack:
        start_display(stack, TIMEOUT)
        start_accessibility_bus(stack, TIMEOUT)
        # Only once the accessibility bus is up: the client connects on import.
        import pyatspi
        from gi.repository import GLib

        # Each change of a name and each showing, with the moment it came, the object's
        # words and its role, read as it comes: a menu is gone once it closes.
        events = []

        def record(kind, words):
            def append(event):
                # An object already gone when its event is read is no news.
                with contextlib.suppress(GLib.GError):
                    role = event.source.getRole()
                    events.append((time.monotonic(), kind, event.source, words(event.source, role),
                                   role))
            return append

        def notice(source, role):
            return notice_words(pyatspi, source) if role == pyatspi.ROLE_NOTIFICATION else None

        pyatspi.Registry.registerEventListener(record("name", lambda source, _: source.name),
                                               "object:property-change:accessible-name")
        focusing = record("focused", lambda source, _: source.name)
        pyatspi.Registry.registerEventListener(
            lambda event: event.detail1 and focusing(event), "object:state-changed:focused")
        showing = record("shown", notice)
        pyatspi.Registry.registerEventListener(
            lambda event: event.detail1 and showing(event), "object:state-changed:showing")

        calculator = start_with_accessibility(stack, program, TIMEOUT)

        display = focus_window(pyatspi, TITLE, TIMEOUT)
        text = display.queryText()

        def take_clipboard(content):
            owner = start(stack, [owner_program, content], TIMEOUT, stdout=subprocess.PIPE,
                          env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
            assert owner.stdout.readline().strip() == b"owner", "the owner took no clipboard"
            return owner

        def first_event(since, wanted):
            return next((event for event in events[since:] if wanted(event)), None)

        def wait_for_event(since, wanted, what):
            # What was shown meanwhile tells what came instead.
            wait_until(lambda: first_event(since, wanted) is not None,
                       lambda: f"{what}; shown meanwhile: "
                               f"{[event[3] for event in events[since:] if event[1] == 'shown']}",
                       TIMEOUT)
            return first_event(since, wanted)

        def note(phrase):
            return lambda event: event[1] == "shown" and event[3] == phrase

        def point_at_display():
            x, y, width, height = display.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            xdotool("mousemove", str(x + width // 2), str(y + height // 2))

        def open_menu():
            """Right-clicks the display as a hand does, the button let go at once; how long
            the menu took to show."""
            point_at_display()
            since = len(events)
            xdotool("click", "3")
            sent = time.monotonic()
            shown = wait_for_event(since, lambda event: event[1] == "shown"
                                   and event[4] == pyatspi.ROLE_POPUP_MENU,
                                   "the display's menu never opened")
            # Its items are read as a screen reader reads a menu that shows.
            items = list(shown[2])
            names = [item.name for item in items]
            assert PASTE in names, f"the menu holds {names}"
            # The menu is told as shown before it holds the keyboard, which an Escape sent
            # too soon would pass by to the calculator, to clear it. Down, which on the
            # display moves nothing, is sent until an item of the menu stands focused, as
            # the menu says when asked; a menu that closed as it showed never does. Neither
            # its events nor the states the AT-SPI client keeps from them will do: while
            # keys go on coming, each answered with an event, the client hands on no event.
            def item_focused(item):
                item.clearCache()
                return item.getState().contains(pyatspi.STATE_FOCUSED)

            def menu_took_down():
                xdotool("key", "Down")
                return any(item_focused(item) for item in items)

            wait_until(menu_took_down, lambda: "the display's menu never took the keyboard",
                       TIMEOUT)
            xdotool("key", "Escape")
            return max(shown[0] - sent, 0.0)

        # An owner that never answers: Ctrl+V, and the middle click on the display that
        # pastes X11's selection, each followed by a digit.
        silent = take_clipboard("silent")
        key_answers = []
        for paste, digit, shown in ((["key", "ctrl+v"], "5", "5"),
                                    (["click", "--delay", "0", "2"], "6", "56")):
            point_at_display()
            since = len(events)
            pasted = time.monotonic()
            xdotool(*paste)
            xdotool("key", digit)
            sent = time.monotonic()
            typed = wait_for_event(since, lambda event: event[2] == display and event[3] == shown,
                                   f"{shown} never showed")
            refused = wait_for_event(since, note(NOT_ANSWERING), f"no note «{NOT_ANSWERING}»")
            key_answers.append(max(typed[0] - sent, 0.0))
            assert typed[0] < refused[0], f"the {digit} waited for the clipboard"
            assert key_answers[-1] < ANSWERED_WITHIN, f"the {digit} took {key_answers[-1]:.3f} s"
            assert text.getText(0, -1) == shown, f"the display shows «{text.getText(0, -1)}»"
            silent_paste = refused[0] - pasted
        key_answer = max(key_answers)
        # The menu opened again as soon as it closed: a right click that Qt takes for the
        # second of a double click opens it as well as the first.
        silent_menu = max(open_menu(), open_menu())
        assert silent_menu < ANSWERED_WITHIN, f"the menu took {silent_menu:.3f} s"
        silent.terminate()

        # An owner of 100 MB.
        shown_at_start = text.getText(0, -1)
        take_clipboard(str(LARGE_CLIPBOARD))
        large_menu = open_menu()
        assert large_menu < ANSWERED_WITHIN, f"the menu took {large_menu:.3f} s"
        before = peak_memory(calculator)
        # The owner writes its 100 MB out anew for each request, which a loaded machine may
        # stretch past the second that the reader waits for an answer: the paste is then
        # tried again, as a user would.
        for _ in range(PASTE_TRIES):
            since = len(events)
            sent = time.monotonic()
            xdotool("key", "ctrl+v")
            refused = wait_for_event(
                    since, lambda event: note(TOO_LONG)(event) or note(NOT_ANSWERING)(event),
                    f"no note «{TOO_LONG}»")
            if refused[3] == TOO_LONG:
                break
        assert refused[3] == TOO_LONG, f"{PASTE_TRIES} pastes of 100 MB found the owner silent"
        large_paste = refused[0] - sent
        growth = peak_memory(calculator) - before
        assert growth < LARGEST_GROWTH, f"the peak memory grew by {growth} bytes"
        assert text.getText(0, -1) == shown_at_start, \
            f"the display shows «{text.getText(0, -1)}»"
    print(f"Clipboard that never answers: a key typed after Ctrl+V or a middle click answered in "
          f"{key_answer * 1000:.0f} ms, the paste gave up in {silent_paste:.2f} s, the menu "
          f"opened in {silent_menu * 1000:.0f} ms. Clipboard of 100 MB: the menu opened in "
          f"{large_menu * 1000:.0f} ms, the paste was refused in {large_paste * 1000:.0f} ms, "
          f"the peak memory grew by {growth / 2**20:.1f} MiB.")


if __name__ == "__main__":
    main(*sys.argv[1:])
