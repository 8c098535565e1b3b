#!/usr/bin/env bash
# A user's first minutes with the page editor, scripted with xdotool under Xvfb: open a copy of
# the example project, place a lamp with the toolbar and a click, confirm its dialog, drag it,
# resize it with its bottom-right handle, undo twice, save; then print the page's stored organs. Screenshots of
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
echo "slot type left top width height (page 1, window coordinates = page pixel + 5):"
"$build/tests/support/organ-geometry-dump" "$scratch/trial.QV3" 1
