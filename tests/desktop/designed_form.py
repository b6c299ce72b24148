# SPDX-License-Identifier: GPL-3.0-or-later
"""What the checks take from the window's form, where it is designed: the window's
title, and its keys' spoken names in the order the form creates them, which is
also their Tab order, and by their captions."""

import xml.etree.ElementTree as ElementTree
from pathlib import Path

FORM = Path(__file__).resolve().parents[2] / "src" / "window" / "design_calculator.ui"


def _property(widget, name):
    return widget.find(f"property[@name='{name}']/string").text


_window = ElementTree.parse(FORM).getroot().find("widget")
TITLE = _property(_window, "windowTitle")
KEY_NAMES = [_property(key, "accessibleName")
             for key in _window.iter("widget") if key.get("class") == "QPushButton"]
KEY_NAME_BY_CAPTION = {_property(key, "text"): _property(key, "accessibleName")
                       for key in _window.iter("widget") if key.get("class") == "QPushButton"}
