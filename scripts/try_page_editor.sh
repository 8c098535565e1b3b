#!/usr/bin/env bash
# A user's first minutes with the page editor, scripted with xdotool under Xvfb: open a copy of
# the example project, place a lamp with the toolbar and a click, confirm its dialog, drag it,
# resize it with its bottom-right handle, undo twice, save; place a line and turn it over with its
# bottom-right handle, place a lamp at the page's left edge and copy it 2 x 2, save again; then
# print the page's stored organs and what the dump says of the line and the lamps. Screenshots of
# each step go to OUT_DIR (default build/try_page_editor).
# Usage: scripts/try_page_editor.sh [OUT_DIR]
# The coordinates are those of the editor's default layout on a 1280 x 900 screen.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$(realpath -m "${1:-build/try_page_editor}")
build="$root/build/default"
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'kill $editor_pid $xvfb_pid 2>/dev/null || true; rm -rf "$scratch"' EXIT
for ext in QV3 PIC M; do
  cp "$build/share/atelion/Examples/茶叶整形机.$ext" "$scratch/trial.$ext"
done
mkdir -p "$scratch/config" "$scratch/runtime" && chmod 700 "$scratch/runtime"

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x900x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r display <&3
export DISPLAY=":$display" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime"
"$build/app/atelion" "$scratch/trial.QV3" &
editor_pid=$!
xdotool search --sync --name "Vexmor" >/dev/null
sleep 2

shot() { if command -v import >/dev/null; then import -window root "$out/$1.png"; fi; }
step() { sleep 0.6; shot "$1"; }
shot 1-opened
xdotool mousemove 208 71 click 1                        # the lamp tool (灯)
xdotool mousemove 300 300 && sleep 0.3 && xdotool mousemove 305 305
step 2-placement-frame
xdotool click 1                                          # place at page (32, 187)
step 3-lamp-dialog
xdotool key Return                                       # OK in the lamp's property dialog
step 3-placed
xdotool mousemove 314 314 mousedown 1 mousemove 330 300 mousemove 360 260 mousemove 400 250 \
  mouseup 1                                              # drag by (86, -64)
step 4-dragged
xdotool mousemove 400 250 mousedown 1 mousemove 410 255 mousemove 431 269 mouseup 1
step 5-dragged-again
xdotool mousemove 441 280 mousedown 1 mousemove 450 290 mousemove 470 300 mouseup 1
step 6-resized
xdotool key ctrl+z && sleep 0.3 && xdotool key ctrl+z
step 7-undone-twice
xdotool key ctrl+s
step 8-saved
xdotool mousemove 114 71 click 1                        # the line tool
xdotool mousemove 510 285 && sleep 0.3 && xdotool mousemove 513 288 click 1
step 9-line-dialog                                       # a 50 x 50 line at page (240, 170)
xdotool key Return
step 9-line-placed
xdotool mousemove 562 337 mousedown 1 mousemove 562 320 mousemove 562 290 mousemove 562 267 \
  mouseup 1                                              # its bottom-right end above its top
step 10-line-turned-over
xdotool mousemove 208 71 click 1                        # the lamp tool again
xdotool mousemove 280 125 && sleep 0.3 && xdotool mousemove 275 120 click 1
step 11-lamp-at-the-edge                                 # at page (2, 2)
xdotool key Return
xdotool mousemove 282 127 click 3 && sleep 0.5 && xdotool key i
step 12-multiple-copy-dialog                             # 2 x 2, gaps of 5 (the defaults)
xdotool key Return
step 13-copied
xdotool mousemove 359 36 click 1                        # Save (the keyboard focus left with the dialog)
sleep 1
step 14-saved
echo "slot type left top width height (page 1, window coordinates = page pixel + 5):"
"$build/tests/support/organ-geometry-dump" "$scratch/trial.QV3" 1
echo "the dump's lines and lamps of page 1 (page pixels):"
"$build/cli/atelion-cli" dump "$scratch/trial.QV3" |
  awk '/^page /{if (kind) print ""; slot=""; kind=""} /^page 1 slot /{slot=$0}
       slot && /  type = (Line|Lamp) /{kind=$0; printf "%s:%s", slot, kind}
       kind && /  (left|top|line direction) = /{printf "%s", $0}
       END{if (kind) print ""}' | sed 's/  */ /g'

