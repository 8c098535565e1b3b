#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of atelion-sim, driven the way bash drives it: COMP_WORDS and COMP_CWORD
# set, the function called, COMPREPLY read.
# Usage: sim_completion.sh COMPLETION_SCRIPT SIM WORKDIR
set -u
script=$1 sim=$2 work=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work" && mkdir -p "$work/sub" && cd "$work" || exit 1
touch image.bin other.bin shot.png notes.txt
mkdir -p bin && ln -s "$sim" bin/atelion-sim
PATH=$work/bin:$PATH
# shellcheck source=/dev/null
source "$script"

complete_line() {
  read -ra COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _atelion_sim 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

# line | expected completions (sorted, blank-separated); "_" ends a word.
while IFS='|' read -r line expected; do
  line=${line%"${line##*[! ]}"}
  line=${line//_/ }
  expected=$(sed 's/^ *//; s/ *$//' <<<"$expected")
  got=$(complete_line "$line")
  [ "$got" = "$expected" ] || fail "\"$line\": got \"$got\", expected \"$expected\""
done <<'TABLE'
atelion-sim_                         | bin image.bin other.bin sub
atelion-sim image.bin --sn           | --snapshot
atelion-sim image.bin --snapshot_    | bin shot.png sub
atelion-sim image.bin --lang_        | en zh
atelion-sim image.bin --online --port COM | COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8
atelion-sim image.bin --run_         |
atelion-sim --v                      | --version
TABLE

exit $((failures > 0))
