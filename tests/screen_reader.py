#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Uses the calculator the way a screen reader does, over AT-SPI: finds the keys
by their spoken names, presses them through their actions and listens to what
the display announces after each key.

    dbus-run-session -- tests/screen_reader.py build/src/calculator

The program runs on a display and an accessibility bus of the check's own, so
run it inside a session bus of its own too, as above. Debian's python3-pyatspi
is the client, hence the system's Python."""

import contextlib
import os
import select
import subprocess
import sys
import tempfile
import time

from gi.repository import Gio, GLib

TITLE = "Калькулятор"
DESCRIPTION = "Выражение и результат"
TIMEOUT = 10  # seconds, for each thing the check waits for

# Rows of keys, by spoken name, each with what the display says after it. Every
# row starts on a display cleared with «Очистить».
SEQUENCES = [
    [("Пять", "5"), ("Плюс", "5+"), ("Три", "5+3"), ("Равно", "8")],
    [("Один", "1"), ("Разделить", "1÷"), ("Ноль", "1÷0"),
     ("Равно", "Деление на ноль невозможно")],
]


def wait_until(condition, what):
    """Runs the event loop until condition() holds; what() tells what failed."""
    deadline = time.monotonic() + TIMEOUT
    context = GLib.MainContext.default()
    # Wakes the loop now and then, so conditions that no event signals are seen too.
    tick = GLib.timeout_add(50, lambda: True)
    try:
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError(f"after {TIMEOUT} s: {what()}")
            context.iteration(True)
    finally:
        GLib.source_remove(tick)


def start(stack, command, **options):
    process = subprocess.Popen(command, **options)

    def stop():
        process.terminate()
        try:
            process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    stack.callback(stop)
    return process


def start_display(stack):
    """Starts Xvfb on a free display, which it writes out once it accepts clients."""
    ready, written = os.pipe()
    start(stack, ["Xvfb", "-displayfd", str(written), "-screen", "0", "1024x768x24",
                  "-nolisten", "tcp"], pass_fds=[written])
    os.close(written)
    # Xvfb writes the number, then a line feed; closing early would cut off the
    # second write and stop Xvfb.
    stack.callback(os.close, ready)
    number = os.read(ready, 64).strip() if select.select([ready], [], [], TIMEOUT)[0] else b""
    if not number:
        raise AssertionError("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number.decode()


def start_accessibility_bus(stack):
    start(stack, ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    session = Gio.bus_get_sync(Gio.BusType.SESSION)

    def launched():
        reply = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                  "org.freedesktop.DBus", "NameHasOwner",
                                  GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                  Gio.DBusCallFlags.NONE, TIMEOUT * 1000)
        return reply.unpack()[0]

    wait_until(launched, lambda: "no accessibility bus")


def descendants(accessible):
    for child in accessible:
        yield child
        yield from descendants(child)


def press(key):
    action = key.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def main(program):
    with contextlib.ExitStack() as stack:
        start_display(stack)
        start_accessibility_bus(stack)
        # Only once the accessibility bus is up: the client connects on import.
        import pyatspi

        # Each change of an accessible name, with the name it then reads: Qt's event
        # carries the changed object but not its new name.
        announcements = []
        pyatspi.Registry.registerEventListener(
            lambda event: announcements.append((event.source, event.source.name)),
            "object:property-change:accessible-name")

        runtime = stack.enter_context(tempfile.TemporaryDirectory())
        start(stack, [program], env=dict(os.environ, QT_QPA_PLATFORM="xcb",
                                         QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                         XDG_RUNTIME_DIR=runtime))

        def window():
            desktop = pyatspi.Registry.getDesktop(0)
            return next((frame for application in desktop if application is not None
                         for frame in application if frame is not None and frame.name == TITLE),
                        None)

        wait_until(lambda: window() is not None, lambda: f"no window «{TITLE}»")
        widgets = list(descendants(window()))
        keys = {key.name: key for key in widgets if key.getRole() == pyatspi.ROLE_PUSH_BUTTON}
        labels = [label for label in widgets if label.getRole() == pyatspi.ROLE_LABEL]
        assert len(keys) == 24, f"keys: {sorted(keys)}"
        assert len(labels) == 1, f"labels: {[label.name for label in labels]}"
        display = labels[0]

        def last_announced():
            return next((text for source, text in reversed(announcements) if source == display),
                        None)

        def press_and_hear(key, expected):
            press(keys[key])
            wait_until(lambda: last_announced() == expected,
                       lambda: f"after {key} the display should announce «{expected}»; it "
                               f"last announced «{last_announced()}» and reads «{display.name}»")

        for sequence in SEQUENCES:
            press_and_hear("Очистить", "")
            for key, expected in sequence:
                press_and_hear(key, expected)
            assert display.name == expected, \
                f"the display reads «{display.name}», not «{expected}»"
        assert display.description == DESCRIPTION, f"described as «{display.description}»"
    print("The display announced and read every entry and result.")


if __name__ == "__main__":
    main(*sys.argv[1:])
