# SPDX-License-Identifier: GPL-3.0-or-later
"""A desktop of a check's own: an X display on a free number and an
accessibility bus, for checks that use the calculator as an assistive
technology does. Every process started here ends with the ExitStack given to
it, by its process id, whatever way the check ends. Run the check inside a
session bus of its own (dbus-run-session), which the accessibility bus joins."""

import os
import select
import signal
import subprocess
import sys
import tempfile
import time

from gi.repository import Gio, GLib


def end_on_termination():
    """A check stopped by its time limit still ends what it started."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(f"stopped by signal {signal.SIGTERM}"))


def wait_until(condition, what, timeout):
    """Runs the event loop until condition() holds; what() tells what failed."""
    deadline = time.monotonic() + timeout
    context = GLib.MainContext.default()
    # Wakes the loop now and then, so conditions that no event signals are seen too.
    tick = GLib.timeout_add(50, lambda: True)
    try:
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError(f"after {timeout} s: {what()}")
            context.iteration(True)
    finally:
        GLib.source_remove(tick)


def start(stack, command, timeout, **options):
    """Starts a process in a group of its own, which ends with the stack: helpers
    that it starts itself, such as a bus daemon or a speech module, end with it."""
    process = subprocess.Popen(command, start_new_session=True, **options)

    def stop():
        if process.poll() is not None:
            return
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()

    stack.callback(stop)
    return process


def start_with_accessibility(stack, program, timeout):
    """Starts the calculator on the check's X display with its accessibility on, as
    on a desktop where a screen reader runs."""
    runtime = stack.enter_context(tempfile.TemporaryDirectory())
    return start(stack, [program], timeout, env=dict(os.environ, QT_QPA_PLATFORM="xcb",
                                                     QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                                     XDG_RUNTIME_DIR=runtime))


def descendants(accessible):
    """Every accessible object under this one, depth first."""
    for child in accessible:
        yield child
        yield from descendants(child)


def window_titled(pyatspi, title):
    """The window with this title on the accessibility bus, or None while there is none."""
    desktop = pyatspi.Registry.getDesktop(0)
    return next((frame for application in desktop if application is not None
                 for frame in application if frame is not None and frame.name == title),
                None)


def start_display(stack, timeout):
    """Starts Xvfb on a free display, which it writes out once it accepts clients."""
    ready, written = os.pipe()
    # Without -noreset, Xvfb resets whenever its last client leaves, and drops a client
    # that is still connecting: a calculator that starts as a helper such as the
    # accessibility bus's launcher lets go of the display finds no display.
    start(stack, ["Xvfb", "-displayfd", str(written), "-screen", "0", "1024x768x24",
                  "-nolisten", "tcp", "-noreset"], timeout, pass_fds=[written])
    os.close(written)
    # Xvfb writes the number, then a line feed; closing early would cut off the
    # second write and stop Xvfb.
    stack.callback(os.close, ready)
    number = os.read(ready, 64).strip() if select.select([ready], [], [], timeout)[0] else b""
    if not number:
        raise AssertionError("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number.decode()


def start_accessibility_bus(stack, timeout):
    start(stack, ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], timeout)
    session = Gio.bus_get_sync(Gio.BusType.SESSION)

    def launched():
        reply = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                  "org.freedesktop.DBus", "NameHasOwner",
                                  GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                  Gio.DBusCallFlags.NONE, timeout * 1000)
        return reply.unpack()[0]

    wait_until(launched, lambda: "no accessibility bus", timeout)


def notice_words(pyatspi, notice):
    """What a screen reader says of a notice: the names of the labels that name it."""
    for relation in notice.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return " ".join(relation.getTarget(i).name for i in range(relation.getNTargets()))
    return notice.name


def xdotool(*arguments, timeout=60):
    """Runs xdotool with these arguments, and returns what it printed."""
    return subprocess.run(["xdotool", *arguments], check=True, timeout=timeout,
                          capture_output=True, text=True).stdout


def focus_window(pyatspi, title, timeout):
    """Waits for the calculator's window over AT-SPI and gives it the focus, as no window
    manager does; returns its display."""
    def window():
        return window_titled(pyatspi, title)

    wait_until(lambda: window() is not None, lambda: f"no window «{title}»", timeout)
    display = next(widget for widget in descendants(window())
                   if widget.getRole() == pyatspi.ROLE_NOTIFICATION)
    window_id = xdotool("search", "--sync", "--name", f"^{title}$", timeout=timeout).split()[0]
    xdotool("windowfocus", "--sync", window_id, timeout=timeout)
    wait_until(lambda: window().getState().contains(pyatspi.STATE_ACTIVE),
               lambda: "the window never became active", timeout)
    return display
