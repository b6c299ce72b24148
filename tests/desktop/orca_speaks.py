#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Uses the calculator as a blind user does, with the Orca screen reader: moves
from key to key with Tab and Shift+Tab, listening for each key's name, presses
keys with Space and some with the mouse, and listens for every result and
message, for the entry after C, ⌫ and ⁺/₋ (a blank one and an expression among
them), and for a key that the full display drops, each without the role's word
«уведомление». Then it moves on to the display, asks Orca where it is, looks
for the display on Orca's braille line, moves the caret along it, and opens the
display's menu from the keyboard. After each result, message and note, Orca's
braille line shows the display's characters (the word for a blank display, the
note for a dropped key), never nothing. What Orca says is read from its debug log,
whose SPEECH OUTPUT lines are the words it sends to speech-dispatcher (espeak-ng
speaks them into ALSA's null device), and whose BRAILLE LINE lines are what a
braille display would show.

    dbus-run-session -- tests/desktop/orca_speaks.py build/src/calculator

Everything runs on a display, buses, a window manager (openbox) and a home
folder of the check's own. Orca, python3-pyatspi and xdotool do the work,
hence the system's Python."""

import contextlib
import os
import re
import socket
import subprocess
import sys
import tempfile
import time
import tty
from pathlib import Path

from gi.repository import GLib

from designed_form import KEY_NAMES, TITLE
from calculator_texts import MESSAGES, REFUSALS, WORDS, failure_announcement
from private_desktop import end_on_termination, start, start_accessibility_bus, \
    start_display, wait_until, window_titled

# Orca starts slowly on a busy machine; each thing the check waits for may take this long,
TIMEOUT = 90  # seconds
# and the whole check this long, less than the test command allows it, so that a check
# that runs out says what it was waiting for.
RUN_LIMIT = 480  # seconds
# Orca may miss the window's first focus while it is busy starting up: after this long
# without a word of it, the focus moves on, and Orca is listened to again.
FOCUS_PATIENCE = 10  # seconds
# A key that opens a menu is sent again after this long without a word of the menu,
# since a loaded machine may drop it before the program sees it.
MENU_PATIENCE = 20  # seconds

# Orca names the display by its role; it should not, when it speaks a result.
DISPLAY = "уведомление"
# The keys' spoken names in their Tab order, then the display.
TAB_ORDER = KEY_NAMES + [DISPLAY]

BLANK, MINUS = WORDS["blank"], WORDS["minus"]
EXPONENT_SPOKEN = f"1.8 4 4 6 7 4 4 0 7 4 {WORDS['times_ten_to_the_power']} 19"

# Presses in order: by Space on the focused key or by a mouse click, with the
# display's text afterwards and what Orca should say of it once, if anything:
# results and messages are news, and so are the entry after C, ⌫ and ⁺/₋, whose
# effect their names do not tell; typed keys are heard by their names. A number
# is said in its fewest words, and never as it shows when that differs.
PRESSES = [
    ("space", "Пять", "5", None),
    ("space", "Плюс", "5+", None),
    ("space", "Три", "5+3", None),
    ("space", "Равно", "8", "8"),
    ("space", "Очистить", "", BLANK),
    ("space", "Один", "1", None),
    ("space", "Разделить", "1÷", None),
    ("space", "Ноль", "1÷0", None),
    ("space", "Равно", MESSAGES["division_by_zero"],
     failure_announcement(MESSAGES["division_by_zero"], "division_by_zero")),
    ("space", "Открывающая скобка", "(", None),
    ("space", "Один", "(1", None),
    ("space", "Равно", MESSAGES["error"], failure_announcement(MESSAGES["error"], "unclosed_bracket")),
    ("space", "Два", "2", None),
    ("space", "Квадрат", "4", "4"),
    ("space", "Плюс", "4+", None),
    ("space", "Один", "4+1", None),
    ("click", "Равно", "5", "5"),
    ("space", "Ноль", "50", None),
    ("space", "Стереть", "5", "5"),
    ("space", "Сменить знак", "-5", f"{MINUS} 5"),
    ("space", "Минус", "-5-", None),
    ("space", "Один", "-5-1", None),
    ("space", "Умножить", "-5-1×", None),
    ("space", "Три", "-5-1×3", None),
    ("space", "Стереть", "-5-1×", f"{MINUS} 5 {MINUS} 1 {WORDS['times']}"),
    ("click", "Очистить", "", BLANK),
    ("click", "Пять", "5", None),
    ("click", "Стереть", "", BLANK),
    ("click", "Пять", "5", None),
    ("click", "Ноль", "50", None),
    ("click", "Плюс", "50+", None),
    ("click", "Один", "50+1", None),
    ("click", "Ноль", "50+10", None),
    ("click", "Процент", "55.0000000000000", "55"),
    ("click", "Очистить", "", BLANK),
    ("click", "Два", "2", None),
    ("click", "Умножить", "2×", None),
    ("click", "Умножить", "2××", None),
    ("click", "Шесть", "2××6", None),
    ("click", "Четыре", "2××64", None),
    ("click", "Равно", "1.8446744074e+19", EXPONENT_SPOKEN),
    ("click", "Пять", "1.8446744074e+19", REFUSALS["display_full"]),
]
# The dropped key's note, said and shown in place of the display.
DISPLAY_FULL = PRESSES[-1][3]

# Orca's words between quotes, then its voice, if any.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)?\s*(?:\{.*\})?\s*$")


class Transcript:
    """What Orca has said so far. Orca writes its debug log through a buffer
    that it never flushes, except to a terminal: the log is written to a
    pseudo-terminal of the check's own, and read from its other end."""

    def __init__(self, stack):
        self.reader, writer = os.openpty()
        # Bytes pass as they are, with no line feeds turned into CR LF.
        tty.setraw(writer)
        self.path = os.ttyname(writer)
        stack.callback(os.close, self.reader)
        stack.callback(os.close, writer)
        os.set_blocking(self.reader, False)
        self.pending = b""
        self.lines = []
        self.utterances = []
        # Orca blocks once the terminal's buffer is full: it is emptied whenever
        # the check waits.
        GLib.io_add_watch(self.reader, GLib.PRIORITY_DEFAULT, GLib.IO_IN, self.read)

    def read(self, *_):
        with contextlib.suppress(BlockingIOError):
            while chunk := os.read(self.reader, 65536):
                self.pending += chunk
        *complete, self.pending = self.pending.split(b"\n")
        for line in complete:
            text = line.decode(errors="replace")
            self.lines.append(text)
            match = SPEECH.search(text)
            if match:
                self.utterances.append(match.group(1))
        return True

    def logged(self, text):
        self.read()
        return any(text in line for line in self.lines)

    def since(self, mark):
        self.read()
        return self.utterances[mark:]

    def mark(self):
        self.read()
        return len(self.utterances)


def names_key(utterance, name):
    """Orca speaks a focused key as its name followed by its role, and the
    display as its role followed by what it shows, if anything, and a full stop."""
    return utterance in (name, name + ".") or utterance.startswith(name + " ")


def start_speech_dispatcher(stack, home):
    """speech-dispatcher with espeak-ng alone, into ALSA's null device."""
    config = home / "speech-dispatcher"
    (config / "modules").mkdir(parents=True)
    (config / "modules" / "espeak-ng.conf").touch()
    (config / "speechd.conf").write_text(
        'AudioOutputMethod "alsa"\n'
        'AudioALSADevice "null"\n'
        'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
        'DefaultModule "espeak-ng"\n')
    log = stack.enter_context(open(home / "speech-dispatcher.log", "wb"))
    start(stack, ["speech-dispatcher", "--run-single", "--timeout", "0",
                  "--config-dir", str(config), "--log-dir", str(home)], TIMEOUT,
          stdout=log, stderr=log)
    address = Path(os.environ["XDG_RUNTIME_DIR"]) / "speech-dispatcher" / "speechd.sock"

    def listening():
        with socket.socket(socket.AF_UNIX) as client:
            return client.connect_ex(str(address)) == 0

    wait_until(listening, lambda: f"speech-dispatcher does not listen at {address}", TIMEOUT)


def session_pgrep(home):
    """A folder with a pgrep that looks only in the session it is called from.
    Orca refuses to start while its user runs another Orca anywhere on the
    machine, though its message speaks of "this session"; the check's Orca has
    a session of its own, and other checks may run theirs at the same time."""
    folder = home / "session-bin"
    folder.mkdir()
    pgrep = folder / "pgrep"
    pgrep.write_text('#!/bin/sh\nexec /usr/bin/pgrep --session 0 "$@"\n')
    pgrep.chmod(0o755)
    return folder


def show_on_failure(log):
    if sys.exc_info()[0] is not None:
        print(log.read_text(errors="replace"), file=sys.stderr)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, timeout=TIMEOUT)


def main(program):
    end_on_termination()
    with contextlib.ExitStack() as stack:
        home = Path(stack.enter_context(tempfile.TemporaryDirectory()))
        runtime = home / "runtime"
        runtime.mkdir(mode=0o700)
        # A Russian session of its own.
        os.environ.update(HOME=str(home), XDG_CONFIG_HOME=str(home / "config"),
                          XDG_DATA_HOME=str(home / "data"), XDG_CACHE_HOME=str(home / "cache"),
                          XDG_RUNTIME_DIR=str(runtime), GSETTINGS_BACKEND="memory",
                          LANG="C.UTF-8", LANGUAGE="ru")
        start_display(stack, TIMEOUT)
        start_accessibility_bus(stack, TIMEOUT)
        # Only once the accessibility bus is up: the client connects on import.
        import pyatspi
        start(stack, ["openbox"], TIMEOUT)
        start_speech_dispatcher(stack, home)

        transcript = Transcript(stack)
        started = time.monotonic()

        def wait(condition, what, most=TIMEOUT):
            """Waits for condition() as long as the step and the whole check allow."""
            left = RUN_LIMIT - (time.monotonic() - started)
            if left > most:
                wait_until(condition, what, most)
            else:
                wait_until(condition, lambda: f"the check ran out of its {RUN_LIMIT} s: {what()}",
                           max(left, 0))

        def hear(mark, condition, what, most=TIMEOUT):
            wait(lambda: any(condition(u) for u in transcript.since(mark)),
                 lambda: f"{what}; Orca said {transcript.since(mark)}", most)

        start(stack, ["orca", "--debug-file", transcript.path], TIMEOUT,
              env=dict(os.environ, PATH=f"{session_pgrep(home)}:{os.environ['PATH']}"))
        # Orca listens to the programs' events once it starts its registry.
        wait(lambda: transcript.logged("ORCA: Starting ATSPI registry."),
             lambda: "Orca did not start")

        # The program turns its accessibility on because Orca runs, as on a blind
        # user's desktop. Its messages, many of them Qt's about Orca's slow answers
        # to key presses, are shown only if the check fails.
        messages = home / "calculator.log"
        with open(messages, "wb") as output:
            start(stack, [program], TIMEOUT, env=dict(os.environ, QT_QPA_PLATFORM="xcb"),
                  stdout=output, stderr=output)
        stack.callback(show_on_failure, messages)

        # Where the focus is, as the program tells it over AT-SPI, by the name Orca gives it.
        def window():
            return window_titled(pyatspi, TITLE)

        wait(lambda: window() is not None, lambda: f"no window «{TITLE}» on the accessibility bus")
        stops = {}
        for widget in pyatspi.findAllDescendants(
                window(), lambda a: a.getState().contains(pyatspi.STATE_FOCUSABLE)):
            stops[widget.name if widget.getRole() == pyatspi.ROLE_PUSH_BUTTON else DISPLAY] = widget
        assert sorted(stops) == sorted(TAB_ORDER), f"the Tab chain holds {sorted(stops)}"

        def focused():
            return next((name for name, widget in stops.items()
                         if widget.getState().contains(pyatspi.STATE_FOCUSED)), None)

        # Orca names the key that the window opens on, unless it missed the focus,
        # busy starting up on a loaded machine: then the focus moves on until Orca
        # names the key it reaches. Only then does what Orca says follow the keys.
        mark = 0
        while True:
            wait(lambda: focused() is not None, lambda: "no key of the window has the focus")
            focus = TAB_ORDER.index(focused())
            with contextlib.suppress(AssertionError):
                hear(mark, lambda u: names_key(u, TAB_ORDER[focus]),
                     f"Orca should name «{TAB_ORDER[focus]}»", FOCUS_PATIENCE)
                break
            if time.monotonic() - started > RUN_LIMIT:
                raise AssertionError(f"the check ran out of its {RUN_LIMIT} s: Orca named no key "
                                     f"the focus reached; it said {transcript.since(0)}")
            mark = transcript.mark()
            xdotool("key", "Tab")
            wait(lambda: focused() != TAB_ORDER[focus], lambda: "Tab did not move the focus")

        def move_to(name):
            nonlocal focus
            target = TAB_ORDER.index(name)
            # Between keys, the focus never runs round past the display, which Orca
            # would read on the way; the display itself is reached the shorter way.
            ahead = (target - focus) % len(TAB_ORDER)
            forward = ahead <= len(TAB_ORDER) - ahead if name == DISPLAY else target > focus
            step, key = (1, "Tab") if forward else (-1, "shift+Tab")
            while focus != target:
                focus = (focus + step) % len(TAB_ORDER)
                mark = transcript.mark()
                xdotool("key", key)
                hear(mark, lambda u: names_key(u, TAB_ORDER[focus]),
                     f"{key} should reach «{TAB_ORDER[focus]}»")

        def press(way, name):
            """Presses a key and returns where in the transcript the press begins."""
            nonlocal focus
            if way == "space":
                move_to(name)
                mark = transcript.mark()
                xdotool("key", "space")
                # Orca echoes the key before anything else.
                hear(mark, lambda u: True, "Orca did not hear Space")
                return mark
            key = pyatspi.findDescendant(
                    pyatspi.Registry.getDesktop(0),
                    lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == name)
            box = key.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            mark = transcript.mark()
            xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
                    "click", "1")
            # The click moves the focus to the key. Orca names it or not, by whether
            # it handles the click before the focus moves or after.
            focus = TAB_ORDER.index(name)
            return mark

        def braille_after(first_line, spoken):
            """The first braille line that Orca shows after it says `spoken`, if any yet."""
            transcript.read()
            lines = transcript.lines[first_line:]
            said = next((at for at, line in enumerate(lines)
                         if (match := SPEECH.search(line)) and spoken in match.group(1)), None)
            if said is None:
                return None
            return next((line for line in lines[said:] if "BRAILLE LINE:" in line), None)

        failures = []
        marks = []
        for way, name, display, spoken in PRESSES:
            first_line = len(transcript.lines)
            mark = press(way, name)
            marks.append(mark)
            # Orca reads the display when it handles the news, which may be after
            # the next press: it is heard first.
            if spoken:
                hear(mark, lambda u: spoken in u, f"Orca should say «{spoken}» after «{name}»")
                # The news shows on the braille line too: what the display shows, or
                # what was said where it shows nothing of its own or a message with its
                # reason.
                said_as_shown = not display or spoken == DISPLAY_FULL \
                    or display in MESSAGES.values()
                shown = spoken if said_as_shown else display
                wait(lambda: braille_after(first_line, spoken) is not None,
                     lambda: f"no braille line after «{spoken}»")
                line = braille_after(first_line, spoken)
                if f"BRAILLE LINE:  '{shown}'" not in line:
                    failures.append(f"after {way} on «{name}» braille showed {line}, not «{shown}»")
        # Orca handles a program's events in order: once it names a key that focus
        # reaches afterwards, it has said all it will about the presses before.
        move_to(TAB_ORDER[(focus + 1) % len(TAB_ORDER)])
        marks.append(transcript.mark())

        for (way, name, display, spoken), begin, end in zip(PRESSES, marks, marks[1:]):
            said = transcript.utterances[begin:end]
            print(f"{way} «{name}»: " + " | ".join(said))
            if spoken:
                times = sum(spoken in utterance for utterance in said)
                if times != 1:
                    failures.append(f"after {way} on «{name}» Orca said «{spoken}» {times} times")
            # A message is said as it shows, and its reason after it.
            if display and display not in (spoken or "") and any(display in u for u in said):
                failures.append(f"after {way} on «{name}» Orca said «{display}»")
            if spoken and any(u.startswith(DISPLAY) for u in said):
                failures.append(f"after {way} on «{name}» Orca said the role «{DISPLAY}»")

        # Tab reaches the display after the last key, and Orca reads it then and
        # when asked where it is (the keypad's Enter), and shows it in braille.
        lines = len(transcript.lines)
        tab = transcript.mark()
        move_to(DISPLAY)
        where = transcript.mark()
        xdotool("key", "KP_Enter")
        hear(where, lambda u: u.startswith(DISPLAY), "Orca should tell where it is")
        for what, mark in (("on Tab", tab), ("where am I", where)):
            said = next(u for u in transcript.since(mark) if u.startswith(DISPLAY))
            print(f"the display {what}: {said}")
            if said != f"{DISPLAY} {EXPONENT_SPOKEN}.":
                failures.append(f"the display {what}: Orca said «{said}»")
        braille = [line for line in transcript.lines[lines:] if "BRAILLE LINE:" in line]
        print("braille: " + " | ".join(braille))
        if not any(EXPONENT_SPOKEN in line for line in braille):
            failures.append("the result never reached the braille line")

        # On the focused display, the caret moves as in a text field, and Orca says the
        # character it comes to.
        shown = stops[DISPLAY].queryText().getText(0, -1)
        xdotool("key", "End")
        for key, character in (("Left", shown[-1]), ("Left", shown[-2]), ("Home", shown[0]),
                               ("Right", shown[1])):
            mark = transcript.mark()
            xdotool("key", key)
            hear(mark, lambda u, expected=character: u == expected,
                 f"{key} on «{shown}» should say «{character}»")
            print(f"{key} on the display: " + " | ".join(transcript.since(mark)))

        # Typed on the keyboard, with the focus on a key: Orca says the result once.
        # Qt asks Orca about each key before the program sees it, and pairs Orca's
        # answers with its keys in order; on a loaded machine a late answer can pair
        # with the next key and deliver one twice. So each key waits for the display
        # to show it; typing at full speed is checked without a screen reader.
        mark = transcript.mark()
        xdotool("key", "Tab")
        focus = 0
        hear(mark, lambda u: names_key(u, TAB_ORDER[focus]), "Tab should come round to the keys")
        display_text = stops[DISPLAY].queryText()
        # The display says its news by a notice whose words a slow screen reader reads
        # when it comes to it: had Escape's blank display not been heard before the keys
        # that follow, Orca could read the notice once they are typed, and say «8» for it.
        cleared = transcript.mark()
        xdotool("key", "Escape")
        hear(cleared, lambda u: BLANK in u, "Orca should say the blank display after Escape")
        typed = transcript.mark()
        for key, shown in (("5", "5"), ("plus", "5+"), ("3", "5+3"), ("equal", "8")):
            xdotool("key", key)
            wait(lambda: display_text.getText(0, -1) == shown,
                 lambda: f"after {key} the display shows «{display_text.getText(0, -1)}», "
                         f"not «{shown}»")
        hear(typed, lambda u: "8" in u, "Orca should say «8» after 5+3= is typed")
        move_to(TAB_ORDER[focus + 1])
        said = transcript.utterances[typed:transcript.mark()]
        print("typed 5+3=: " + " | ".join(said))
        if sum("8" in utterance for utterance in said) != 1:
            failures.append(f"after typing 5+3= Orca said «8» not once: {said}")

        # The display's menu, opened from the keyboard by the menu key and by
        # Shift+F10, is heard at once with its first item, before any arrow key.
        move_to(DISPLAY)
        # A popup is no child of the program on AT-SPI: its items are known by
        # their events, which Orca's log names.
        item = re.compile(r"\[menu item \| ([^]]+)\]")
        for key in ("Menu", "shift+F10"):
            menu = transcript.mark()
            lines = len(transcript.lines)

            def items():
                transcript.read()
                return [match.group(1) for line in transcript.lines[lines:]
                        if (match := item.search(line))]

            def first_item():
                return next(iter(items()), None)

            # Qt hands a key to the program once Orca has answered for it, and pairs the
            # answers with the keys in order; after an answer too late for Qt, the next
            # answer that Orca took its key for itself (the keypad's Enter, where am I)
            # drops whichever key waits then. On a loaded machine the menu's key may be
            # that key: it is sent again, as a user would, once Orca has had its time.
            key_sent = [0.0]

            def menu_opened():
                if first_item() is None and time.monotonic() - key_sent[0] > MENU_PATIENCE:
                    xdotool("key", key)
                    key_sent[0] = time.monotonic()
                return first_item() is not None

            wait(menu_opened, lambda: f"{key} opened no menu that Orca saw")
            hear(menu, lambda u: first_item() in u, f"Orca should say «{first_item()}» at once")
            print(f"the display's menu from {key}: " + " | ".join(transcript.since(menu)))
            # The menu is told as it shows, before it holds the keyboard: an Escape sent
            # too soon would reach the display, where it is C, and leave the menu open.
            # Down, which the display takes for nothing, is sent now and then until the
            # menu moves to another item.
            down_sent = [0.0]

            def moved_on():
                if time.monotonic() - down_sent[0] > 2:
                    xdotool("key", "Down")
                    down_sent[0] = time.monotonic()
                return len(set(items())) > 1

            wait(moved_on, lambda: f"the menu of {key} never took the keyboard")
            # Closed, the menu gives the focus back to the window, which Orca names.
            closed = transcript.mark()
            xdotool("key", "Escape")
            hear(closed, lambda u: u.startswith((TITLE, DISPLAY)),
                 f"Escape should close the menu of {key}")
        assert not failures, "\n".join(failures)
    print("Orca spoke every result, message and entry after C, ⌫ and ⁺/₋ once, briefly, with "
          "no role's word, no typed key, and a dropped key as a full display, and showed each "
          "on the braille line; Tab and where am I read the display, braille showed it, and "
          "its menu was heard as the menu key and Shift+F10 opened it; 5+3= typed on the "
          "keyboard was answered with 8, once.")


if __name__ == "__main__":
    main(*sys.argv[1:])
