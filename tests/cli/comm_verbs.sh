#!/usr/bin/env bash
# atelion-cli ports / download / flash as a user runs them, against emulated devices on
# pseudo-terminals in separate processes.
# Usage: comm_verbs.sh CLI EMULATOR WORKDIR
set -u
cli=$1 emulator=$2 work=$3
# shellcheck source=emulated_devices.sh
source "$(dirname "$0")/emulated_devices.sh"

# ports: eight lines, the mapping of DESIGN (environment here) and whether the device exists.
out=$(XDG_CONFIG_HOME=$work ATELION_COM2=/dev/null ATELION_COM3=/dev/atelion-missing "$cli" ports)
[ "$(echo "$out" | grep -c '^COM[1-8] - ')" -eq 8 ] || fail "ports prints eight COM lines: $out"
echo "$out" | grep -qx "COM2 - /dev/null" || fail "ports COM2: $out"
echo "$out" | grep -qx "COM3 - /dev/atelion-missing  (missing)" || fail "ports COM3: $out"

# download: the image arrives; labels and progress are printed.
head -c 3000 /dev/urandom > image.bin
start_emulator panel panel.dump
out=$("$cli" download image.bin --port "$dev"); rc=$?
stop_emulator
[ $rc -eq 0 ] || fail "download exit $rc: $out"
echo "$out" | grep -qx "Synchronised!" || fail "download labels: $out"
echo "$out" | grep -qx "progress 100%" || fail "download progress: $out"
echo "$out" | tail -n1 | grep -qx "2.9KB / 2.9KB" || fail "download last label: $out"
cmp -s -n 3000 image.bin panel.dump || fail "downloaded image differs"

# download refusals: empty image, port that cannot be opened, usage errors.
: > empty.bin
err=$("$cli" download empty.bin --port /dev/null 2>&1 >/dev/null); rc=$?
[ $rc -eq 1 ] && [[ $err == *"The image file is empty!"* ]] || fail "empty image: $rc $err"
out=$("$cli" download image.bin --port /dev/atelion-missing 2>&1); rc=$?
[ $rc -eq 1 ] && [[ $out == *"Failed to open the serial port!"* ]] &&
  [[ $out == *"The serial port /dev/atelion-missing is in use"* ]] || fail "missing port: $rc $out"
err=$("$cli" flash --firmware old --port /dev/atelion-missing 2>&1 >/dev/null); rc=$?
[ $rc -eq 1 ] && [[ $err == *"/dev/atelion-missing is in use"* ]] || fail "flash, missing port: $rc $err"
"$cli" download image.bin >/dev/null 2>&1; [ $? -eq 2 ] || fail "download without --port"
"$cli" flash --firmware new --firmware-file x --port COM1 >/dev/null 2>&1
[ $? -eq 2 ] || fail "flash with two images"
"$cli" flash --firmware newest --port COM1 >/dev/null 2>&1; [ $? -eq 2 ] || fail "flash --firmware newest"

# Ctrl+C during a transfer: exit 1 with the cancelled label, the panel got only some blocks.
head -c 100000 /dev/urandom > big.bin
start_emulator panel big.dump
"$cli" download big.bin --port "$dev" > cancel.out 2> cancel.err &
cli_pid=$!
for _ in $(seq 100); do grep -q "KB /" cancel.out && break; sleep 0.05; done
kill -INT $cli_pid; wait $cli_pid; rc=$?
stop_emulator
[ $rc -eq 1 ] && grep -q "Download cancelled!" cancel.err || fail "Ctrl+C: $rc $(cat cancel.err)"
[ "$(stat -c %s big.dump)" -lt 100000 ] || fail "Ctrl+C did not stop the transfer"

# A gang of three panels, one of which never answers: the other two get the image, the silent
# one is named, exit 1.
start_emulator panel gang1.dump; pid1=$emu_pid dev1=$dev
start_emulator mute gang2.dump; pid2=$emu_pid dev2=$dev
start_emulator panel gang3.dump; pid3=$emu_pid dev3=$dev
out=$("$cli" download image.bin --port "$dev1" --port "$dev2" --port "$dev3"); rc=$?
for p in $pid1 $pid2 $pid3; do kill "$p"; wait "$p"; done
[ $rc -eq 1 ] || fail "gang exit $rc: $out"
[ "$(echo "$out" | wc -l)" -eq 4 ] || fail "gang prints one line per port and a summary: $out"
echo "$out" | grep -qx "$dev1: finished" || fail "gang $dev1: $out"
echo "$out" | grep -qx "$dev3: finished" || fail "gang $dev3: $out"
echo "$out" | grep -qx "$dev2: failed: Search failed!" || fail "gang silent $dev2: $out"
echo "$out" | tail -n1 | grep -qx "2 of 3 panels finished; not finished: $dev2" ||
  fail "gang summary: $out"
cmp -s -n 3000 image.bin gang1.dump && cmp -s -n 3000 image.bin gang3.dump ||
  fail "gang images differ"

# A gang where every panel answers exits 0; the same device twice is a usage error.
start_emulator panel gang1.dump; pid1=$emu_pid dev1=$dev
start_emulator panel gang2.dump; pid2=$emu_pid dev2=$dev
out=$("$cli" download image.bin --port "$dev1" --port "$dev2"); rc=$?
for p in $pid1 $pid2; do kill "$p"; wait "$p"; done
[ $rc -eq 0 ] && echo "$out" | tail -n1 | grep -qx "2 of 2 panels finished" ||
  fail "gang of two: $rc $out"
"$cli" download image.bin --port /dev/null --port /dev/null >/dev/null 2>&1
[ $? -eq 2 ] || fail "gang with the same device twice"
# Regression: two names of one device (here through a link) ran two sessions on one line.
ln -sf /dev/null null-link
"$cli" download image.bin --port /dev/null --port "$PWD/null-link" >/dev/null 2>&1
[ $? -eq 2 ] || fail "gang with one device named twice through a link"

# Ctrl+C stops every session of a gang: each reports itself cancelled, no panel got the whole
# image.
start_emulator panel gang1.dump; pid1=$emu_pid dev1=$dev
start_emulator panel gang2.dump; pid2=$emu_pid dev2=$dev
"$cli" download big.bin --port "$dev1" --port "$dev2" > gcancel.out 2>&1 &
cli_pid=$!
sleep 1
kill -INT $cli_pid; wait $cli_pid; rc=$?
for p in $pid1 $pid2; do kill "$p"; wait "$p"; done
[ $rc -eq 1 ] || fail "gang Ctrl+C exit $rc: $(cat gcancel.out)"
[ "$(grep -c ": cancelled: Download cancelled!" gcancel.out)" -eq 2 ] ||
  fail "gang Ctrl+C lines: $(cat gcancel.out)"
[ "$(stat -c %s gang1.dump)" -lt 100000 ] && [ "$(stat -c %s gang2.dump)" -lt 100000 ] ||
  fail "gang Ctrl+C did not stop the transfers"

# flash a given file through the bootloader.
head -c 3000 /dev/urandom > firmware.bin
start_emulator bootloader flash.dump
out=$("$cli" flash --firmware-file firmware.bin --port "$dev"); rc=$?
stop_emulator
[ $rc -eq 0 ] && echo "$out" | tail -n1 | grep -qx "Upload complete!" || fail "flash: $rc $out"
cmp -s -n 3000 firmware.bin flash.dump || fail "flashed image differs"

exit $((failures > 0))
