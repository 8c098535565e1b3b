#!/usr/bin/env bash
# download and flash against emulated devices, once with stdout on a pseudo-terminal (script(1)
# gives it one: the bar is drawn) and once into a pipe (the plain labels, no control character).
# Usage: progress_terminal.sh CLI EMULATOR WORKDIR
set -u
cli=$1 emulator=$2 work=$3
# shellcheck source=emulated_devices.sh
source "$(dirname "$0")/emulated_devices.sh"
# Runs the command with stdout (and stdin) on a pseudo-terminal; its output goes to $1.
on_terminal() { local out=$1; shift; script -qefc "$(printf '%q ' "$@")" /dev/null > "$out"; }
has_control() { LC_ALL=C tr -d '\n' < "$1" | LC_ALL=C grep -q '[[:cntrl:]]'; }

head -c 20000 /dev/urandom > image.bin
head -c 6000 /dev/urandom > firmware.bin

# verb | emulator | image | the last label of a finished run
while IFS='|' read -r -u 3 verb device image label; do
  read -ra args <<<"$verb"
  start_emulator "$device" tty.dump
  on_terminal tty.out "$cli" "${args[@]}" --port "$dev"; rc=$?
  stop_emulator
  [ $rc -eq 0 ] || fail "$verb on a terminal: exit $rc: $(cat tty.out)"
  cmp -s -n "$(stat -c %s "$image")" "$image" tty.dump || fail "$verb on a terminal: image differs"
  # The terminal's own carriage return before each newline is not part of the output.
  lines=$(sed 's/\r$//' tty.out)
  bar_line=$(grep -a "KiB/s" <<<"$lines" | head -n1)
  [ "$(tr -cd '\r' <<<"$bar_line" | wc -c)" -ge 2 ] && [[ $bar_line == *$'\033[K'* ]] ||
    fail "$verb: no bar redrawn in place: $(cat -v tty.out)"
  final_bar=$(awk -F'\r' '{ print $NF }' <<<"$bar_line" | sed 's/\x1b\[K//g')
  [[ $final_bar =~ \[#+\]\ \ 100%\ \ .*\ KiB/s\ \ in\ [0-9]+:[0-9][0-9]$ ]] ||
    fail "$verb: final bar: $final_bar"
  grep -q "progress [0-9]*%" <<<"$lines" && fail "$verb: plain progress lines on a terminal"
  last=$(tail -n1 <<<"$lines" | awk -F'\r' '{ print $NF }' | sed 's/\x1b\[K//g')
  [[ $last == "$label"* ]] || fail "$verb: last line: $last"

  start_emulator "$device" pipe.dump
  "$cli" "${args[@]}" --port "$dev" | cat > pipe.out; rc=${PIPESTATUS[0]}
  stop_emulator
  [ $rc -eq 0 ] || fail "$verb into a pipe: exit $rc"
  has_control pipe.out && fail "$verb into a pipe: control characters: $(cat -v pipe.out)"
  grep -q "KiB/s" pipe.out && fail "$verb into a pipe: the bar"
  tail -n1 pipe.out | grep -qx "$label" || fail "$verb into a pipe: last line: $(cat pipe.out)"
done 3<<'TABLE'
download image.bin|panel|image.bin|19.5KB / 19.5KB
flash --firmware-file firmware.bin|bootloader|firmware.bin|Upload complete!
TABLE

exit $((failures > 0))
