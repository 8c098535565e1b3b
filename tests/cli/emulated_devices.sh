# Sourced by the scripts that run atelion-cli against emulated devices: a work folder, failure
# counting, and one emulator at a time on a pseudo-terminal.
# Needs: emulator (the emulator program) and work (the folder) set before sourcing.
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Starts an emulator ("panel" or "bootloader", dump file); sets emu_pid and dev.
start_emulator() {
  "$emulator" "$1" "$2" > emu.out &
  emu_pid=$!
  for _ in $(seq 50); do
    dev=$(head -n1 emu.out 2>/dev/null)
    [ -n "$dev" ] && return
    sleep 0.05
  done
  fail "emulator $1 did not start"
}
stop_emulator() { kill "$emu_pid"; wait "$emu_pid"; }
