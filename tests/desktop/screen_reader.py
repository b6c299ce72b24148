#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Uses the calculator the way a screen reader does, over AT-SPI: finds the keys
by their spoken names, presses them through their actions and listens to the
display after each key. The display's name is what it shows as it should be
said, and its text is what it shows. After each result and message and after
C, ⌫ and ⁺/₋ only, a notification in a status bar, which a screen reader
speaks without its role's word, is shown, named by a label that says the
display's name, and holding a line with no name for braille displays: the
display's characters (the word for a blank display). A key that the full
display drops shows a notification of its own; so do an undo and a redo from
the keyboard. A braille display or a review
command finds each character where it is drawn, the caret and the selection.

    dbus-run-session -- tests/desktop/screen_reader.py build/src/calculator

The program runs on a display and an accessibility bus of the check's own, so
run it inside a session bus of its own too, as above. Debian's python3-pyatspi
is the client, hence the system's Python."""

import contextlib
import subprocess
import sys

from designed_form import KEY_NAMES, TITLE
from calculator_texts import MESSAGES, REFUSALS, WORDS, failure_announcement
from private_desktop import descendants, end_on_termination, notice_words, \
    start_accessibility_bus, start_display, start_with_accessibility, wait_until, window_titled

TIMEOUT = 10  # seconds, for each thing the check waits for

PLUS, MINUS, POINT = WORDS["plus"], WORDS["minus"], WORDS["point"]
EXPONENT_SPOKEN = f"1.8 4 4 6 7 4 4 0 7 4 {WORDS['times_ten_to_the_power']} 19"

# Rows of keys, by spoken name, each with what the display shows after it, how
# it is said, and whether the display shows itself anew: True, or the words of a
# failure and its reason. «Очистить» ends every row.
SEQUENCES = [
    [("Пять", "5", "5", False), ("Плюс", "5+", f"5 {PLUS}", False),
     ("Три", "5+3", f"5 {PLUS} 3", False), ("Равно", "8", "8", True), ("Равно", "8", "8", True)],
    [("Один", "1", "1", False), ("Разделить", "1÷", f"1 {WORDS['divided_by']}", False),
     ("Ноль", "1÷0", f"1 {WORDS['divided_by']} 0", False),
     ("Равно", MESSAGES["division_by_zero"], MESSAGES["division_by_zero"],
      failure_announcement(MESSAGES["division_by_zero"], "division_by_zero")),
     ("Открывающая скобка", "(", WORDS["opening_bracket"], False),
     ("Один", "(1", f"{WORDS['opening_bracket']} 1", False),
     ("Равно", MESSAGES["error"], MESSAGES["error"], failure_announcement(MESSAGES["error"], "unclosed_bracket"))],
    [("Два", "2", "2", False), ("Квадрат", "4", "4", True), ("Квадратный корень", "2", "2", True),
     ("Плюс", "2+", f"2 {PLUS}", False), ("Один", "2+1", f"2 {PLUS} 1", False),
     ("Ноль", "2+10", f"2 {PLUS} 10", False), ("Процент", "2.2", "2.2", True),
     ("Стереть", "2.", f"2 {POINT}", True), ("Сменить знак", "-2.", f"{MINUS} 2 {POINT}", True)],
    [("Пять", "5", "5", False), ("Ноль", "50", "50", False), ("Плюс", "50+", f"50 {PLUS}", False),
     ("Один", "50+1", f"50 {PLUS} 1", False), ("Ноль", "50+10", f"50 {PLUS} 10", False),
     ("Процент", "55.0000000000000", "55", True)],
    [("Два", "2", "2", False), ("Умножить", "2×", f"2 {WORDS['times']}", False),
     ("Умножить", "2××", f"2 {WORDS['to_the_power']}", False),
     ("Шесть", "2××6", f"2 {WORDS['to_the_power']} 6", False),
     ("Четыре", "2××64", f"2 {WORDS['to_the_power']} 64", False),
     ("Равно", "1.8446744074e+19", EXPONENT_SPOKEN, True),
     ("Пять", "1.8446744074e+19", EXPONENT_SPOKEN, False)],
]
# What the full display tells of a dropped key: the last row ends with one.
DISPLAY_FULL = REFUSALS["display_full"]


def notice_line(pyatspi, notice):
    """What Orca shows of a notice on a braille display: the text of the labels in it
    that label nothing and have no name, which it does not speak."""
    lines = []
    for index in range(notice.childCount):
        part = notice.getChildAtIndex(index)
        if part.getRole() == pyatspi.ROLE_LABEL and not part.getRelationSet():
            assert not part.name, f"the notice's line «{part.name}» would be spoken"
            lines.append(part.queryText().getText(0, -1))
    return "".join(lines)


def read_as_braille(pyatspi, display, text):
    """Reads the display's text as a braille display or a review command does: its
    characters, the box of each on screen, the character at a point, the caret and
    the selection. The display draws its text on one line in its middle, right-aligned,
    so the boxes run left to right without gaps and end at its right edge."""
    shown = text.getText(0, -1)
    count = text.characterCount
    assert count == len(shown), f"{count} characters in «{shown}»"
    area = display.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    middle = area.y + area.height // 2
    right = area.x + area.width
    boxes = [text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS) for offset in range(count)]
    for offset, (x, y, width, height) in enumerate(boxes):
        where = f"«{shown}»[{offset}] in {(x, y, width, height)}, display {area}"
        assert width > 0 and height > 0, f"no box for {where}"
        assert y <= middle < y + height, f"off the display's middle line: {where}"
        # A character's advance and that of the text up to it are rounded apart.
        if offset + 1 < count:
            assert abs(x + width - boxes[offset + 1][0]) <= 1, f"not beside the next: {where}"
        else:
            assert abs(x + width - right) <= 2, f"the last does not end at the right edge: {where}"
        assert text.getOffsetAtPoint(x + width // 2, middle, pyatspi.DESKTOP_COORDS) == offset, \
            f"the middle of {where} is at {text.getOffsetAtPoint(x + width // 2, middle, 0)}"
    for beyond in (-1, count):
        assert text.getCharacterExtents(beyond, pyatspi.DESKTOP_COORDS)[2:] == (0, 0), \
            f"a box for offset {beyond} of «{shown}»"
    for x, y in ((right + 1, middle), (area.x + area.width // 2, area.y - 1),
                 (area.x + area.width // 2, area.y + area.height)):
        at = text.getOffsetAtPoint(x, y, pyatspi.DESKTOP_COORDS)
        assert at == -1, f"({x}, {y}), off the display {area}, is at offset {at} of «{shown}»"

    assert text.getNSelections() == 0, f"«{shown}» selected before anything was"
    assert 0 <= text.caretOffset <= count, f"caret at {text.caretOffset} in «{shown}»"
    if count:
        text.addSelection(0, count)
        assert text.getNSelections() == 1 and text.getSelection(0) == (0, count), \
            f"«{shown}» selected whole is {text.getNSelections()} × {text.getSelection(0)}"
        assert text.caretOffset == count, f"caret at {text.caretOffset} in «{shown}»"
        text.removeSelection(0)
        assert text.getNSelections() == 0, f"«{shown}» still selected"


def follow_the_caret(pyatspi, window_id, display, text, caret_moves):
    """Moves the caret along the focused display with real keys, as a user reading it
    does, and hears each move where the caret comes to rest, as a screen reader hears it
    to say the character there; a move with Shift selects as it goes."""
    shown = text.getText(0, -1)
    count = len(shown)
    xdotool("windowfocus", "--sync", window_id)
    display.queryComponent().grabFocus()
    wait_until(lambda: display.getState().contains(pyatspi.STATE_FOCUSED),
               lambda: "the display never took the focus", TIMEOUT)
    for keys, caret, selection in (("End", count, None), ("Left", count - 1, None),
                                   ("Left", count - 2, None), ("Home", 0, None),
                                   ("Right", 1, None), ("shift+End", count, (1, count)),
                                   ("shift+Left", count - 1, (1, count - 1)),
                                   ("ctrl+a", count, (0, count)), ("Left", count - 1, None)):
        first = len(caret_moves)
        xdotool("key", keys)
        wait_until(lambda: caret_moves[first:],
                   lambda: f"«{keys}» on «{shown}» moved no caret", TIMEOUT)
        assert caret_moves[first:] == [caret], \
            f"«{keys}» on «{shown}» moved the caret to {caret_moves[first:]}, not {caret}"
        assert text.caretOffset == caret, f"after «{keys}» the caret is at {text.caretOffset}"
        told = text.getSelection(0) if text.getNSelections() else None
        assert told == selection, f"after «{keys}» the selection is {told}, not {selection}"


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], check=True, timeout=TIMEOUT,
                          capture_output=True, text=True).stdout


def press(key):
    action = key.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def main(program):
    end_on_termination()
    with contextlib.ExitStack() as stack:
        start_display(stack, TIMEOUT)
        start_accessibility_bus(stack, TIMEOUT)
        # Only once the accessibility bus is up: the client connects on import.
        import pyatspi

        # What the program tells of its objects, in order: each change of a name
        # and each showing, with the name the object then reads. Qt's events carry
        # the object but not its new name.
        events = []
        pyatspi.Registry.registerEventListener(
            lambda event: events.append((event.source, "name", event.source.name)),
            "object:property-change:accessible-name")
        # A notice is read as it shows: its words, and its line for braille displays.
        lines = []

        def shown(event):
            if event.detail1:
                events.append((event.source, "shown", notice_words(pyatspi, event.source)))
                lines.append(notice_line(pyatspi, event.source))

        pyatspi.Registry.registerEventListener(shown, "object:state-changed:showing")
        # Where the display's caret comes to rest, after each move.
        caret_moves = []
        pyatspi.Registry.registerEventListener(
            lambda event: caret_moves.append(event.detail1), "object:text-caret-moved")

        start_with_accessibility(stack, program, TIMEOUT)

        def window():
            return window_titled(pyatspi, TITLE)

        wait_until(lambda: window() is not None, lambda: f"no window «{TITLE}»", TIMEOUT)
        widgets = list(descendants(window()))
        keys = {key.name: key for key in widgets if key.getRole() == pyatspi.ROLE_PUSH_BUTTON}
        displays = [widget for widget in widgets if widget.getRole() == pyatspi.ROLE_NOTIFICATION]
        assert sorted(keys) == sorted(KEY_NAMES), f"keys: {sorted(keys)}"
        assert len(displays) == 1, f"notifications: {[display.name for display in displays]}"
        display = displays[0]
        assert display.getState().contains(pyatspi.STATE_READ_ONLY), "the display is editable"
        assert display.getState().contains(pyatspi.STATE_FOCUSABLE), "Tab passes the display by"
        text = display.queryText()

        for sequence in SEQUENCES:
            first = len(events)

            # The display's names, and the notifications shown of it.
            def told():
                return [(kind, text) for source, kind, text in events[first:]
                        if source == display or (kind == "shown" and text != DISPLAY_FULL)]

            def hear(key, expected_events):
                # Each event is read as it comes: the name it gives is the name
                # after that key, not after a later one.
                wait_until(lambda: len(told()) >= len(expected_events),
                           lambda: f"after {key} the display told {told()}, "
                                   f"not {expected_events}", TIMEOUT)
                assert told() == expected_events, \
                    f"after {key} the display told {told()}, not {expected_events}"

            expected_events = []
            showing = text.getText(0, -1)
            for key, expected, spoken, announced in sequence:
                press(keys[key])
                if expected != showing:
                    expected_events.append(("name", spoken))
                if announced:
                    expected_events.append(("shown", spoken if announced is True else announced))
                showing = expected
                hear(key, expected_events)
                if announced:
                    # A failure's reason is shown beside its message, which is said as
                    # it shows.
                    line = expected if announced is True else announced
                    assert lines[-1] == line, \
                        f"after {key} braille shows «{lines[-1]}», not «{line}»"
                assert text.getText(0, -1) == expected, \
                    f"after {key} the display's text is «{text.getText(0, -1)}», not «{expected}»"
            read_as_braille(pyatspi, display, text)
            # The program's events come in order: once the display tells of its
            # clearing, it has told all there was about the keys before.
            press(keys["Очистить"])
            expected_events += [("name", WORDS["blank"]), ("shown", WORDS["blank"])]
            hear("Очистить", expected_events)
            assert lines[-1] == WORDS["blank"], f"a blank display shows «{lines[-1]}» in braille"
            notices = [source for source, kind, _ in events[first:] if kind == "shown"]
            assert display not in notices, "the display showed itself anew"
            boards = {notice.parent.getRole() for notice in notices}
            assert boards == {pyatspi.ROLE_STATUS_BAR}, f"notifications in {boards}"
            full = [text for _, kind, text in events[first:] if kind == "shown" and text == DISPLAY_FULL]
            assert full == ([DISPLAY_FULL] if sequence is SEQUENCES[-1] else []), \
                f"a full display told {full}"
            assert not full or DISPLAY_FULL in lines, \
                f"the dropped key's note never showed in braille: {lines}"
        read_as_braille(pyatspi, display, text)
        for key in ("Один", "Два", "Плюс", "Три", "Четыре"):
            press(keys[key])
        wait_until(lambda: text.getText(0, -1) == "12+34", lambda: "12+34 never showed", TIMEOUT)
        window_id = xdotool("search", "--sync", "--name", f"^{TITLE}$").split()[0]
        follow_the_caret(pyatspi, window_id, display, text, caret_moves)

        # An undo and a redo are told as C is: the display's new name, and a notification.
        for shortcut, expected, spoken in (("ctrl+z", "12+3", f"12 {PLUS} 3"),
                                           ("ctrl+y", "12+34", f"12 {PLUS} 34")):
            first = len(events)
            expected_events = [("name", spoken), ("shown", spoken)]

            def told_of_undo():
                return [(kind, said) for source, kind, said in events[first:]
                        if source == display or kind == "shown"]

            xdotool("key", shortcut)
            wait_until(lambda: len(told_of_undo()) >= len(expected_events),
                       lambda: f"after {shortcut} the display told {told_of_undo()}, "
                               f"not {expected_events}", TIMEOUT)
            assert told_of_undo() == expected_events, \
                f"after {shortcut} the display told {told_of_undo()}, not {expected_events}"
            assert text.getText(0, -1) == expected, \
                f"after {shortcut} the display's text is «{text.getText(0, -1)}», not «{expected}»"
    print("The display read every entry and result as said and as shown; a notification in a "
          "status bar told each result, message, C, ⌫ and ⁺/₋ only, and a dropped key. Each "
          "move of its caret was told where it came to rest, and an undo and a redo as C is.")


if __name__ == "__main__":
    main(*sys.argv[1:])
