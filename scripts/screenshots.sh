#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshots of a built calculator under Xvfb: the window at
# start, after a division by zero, with a long result fitted and with its whole
# number in a tooltip; then the window at scale 2; then on a dark desktop. Needs
# xvfb, xauth, xdotool, imagemagick and qt6ct.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -n "${INSIDE_XVFB:-}" ]] || exec env INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 1400x1200x24 -noreset" "$0" "$@"

program=${1:-build/src/calculator}
# Each key's centre, from its cell in the form: the grid's columns are 82 pixels
# apart from x 47, its rows (leaving out the empty one) 62 pixels apart from y 164.
declare -A key_centre
while IFS=$'\t' read -r caption x y; do
    key_centre[$caption]="$x $y"
done < <(python3 - src/window/design_calculator.ui <<'PYTHON'
import sys
import xml.etree.ElementTree as ElementTree

cells = {}
for item in ElementTree.parse(sys.argv[1]).iter("item"):
    widget = item.find("widget[@class='QPushButton']")
    if widget is not None:
        caption = widget.find("property[@name='text']/string").text
        cells[caption] = (int(item.get("row")), int(item.get("column")))
rows = sorted({row for row, _ in cells.values()})
for caption, (row, column) in cells.items():
    print(f"{caption}\t{47 + 82 * column}\t{164 + 62 * rows.index(row)}")
PYTHON
)

# Clicks the keys given, at the window's scale.
press() {
    local scale=$1; shift
    for key in "$@"; do
        read -r x y <<<"${key_centre[$key]}"
        xdotool mousemove $((x * scale)) $((y * scale)) click 1
        sleep 0.1
    done
    xdotool mousemove 1300 1100
    sleep 0.3
}

shot() {
    local scale=$1 name=$2
    import -window root -crop $((342 * scale))x$((511 * scale))+0+0 +repage "docs/$name.png"
}

QT_SCALE_FACTOR=1 "$program" & pid=$!
sleep 2
shot 1 window
press 1 5 ÷ 0 =
shot 1 division-by-zero
press 1 C "(" 1 + 2 =
shot 1 failure-reason
press 1 2 × × 6 4 =
shot 1 fitted-result
# The pointer resting on the display brings up the whole number.
press 1 C 2 × × 1 0 0 =
xdotool mousemove 60 95
sleep 1.5
shot 1 whole-number
kill $pid

QT_SCALE_FACTOR=2 "$program" & pid=$!
sleep 2
press 2 2 ÷ 3 =
shot 2 window-scale-2
kill $pid

# qt6ct's "darker" colours, as a dark desktop has them, with the pointer on the 5.
theme=$(mktemp -d)
trap 'rm -rf "$theme"' EXIT
mkdir "$theme/qt6ct"
printf '[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\nstyle=Fusion\n' \
    >"$theme/qt6ct/qt6ct.conf"
XDG_CONFIG_HOME=$theme QT_QPA_PLATFORMTHEME=qt6ct QT_SCALE_FACTOR=1 "$program" & pid=$!
sleep 2
press 1 1 2 × 3
read -r x y <<<"${key_centre[5]}"
xdotool mousemove "$x" "$y"
sleep 0.3
shot 1 dark-palette
kill $pid
