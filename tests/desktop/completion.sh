#!/usr/bin/env bash
# The bash completion of atelion-cli, driven the way bash drives it: COMP_WORDS and COMP_CWORD
# set, the function called, COMPREPLY read.
# Usage: completion.sh COMPLETION_SCRIPT CLI WORKDIR
set -u
script=$1 cli=$2 work=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
shopt -s extglob

rm -rf "$work" && mkdir -p "$work/sub" && cd "$work" || exit 1
touch a.QV3 b.QV3 image.bin notes.txt m.Mac
mkdir -p bin && ln -s "$cli" bin/atelion-cli
PATH=$work/bin:$PATH
# shellcheck source=/dev/null
source "$script"

# complete LINE: the words of LINE, the last one being completed ("" after a trailing blank).
complete_line() {
  read -ra COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _atelion_cli 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

# line | expected completions (sorted, blank-separated)
while IFS='|' read -r line expected; do
  line=${line%"${line##*[! ]}"} # trailing blanks of the table column, not of the line
  line=${line//_/ }             # "_" in the table stands for the blank that ends a word
  expected=$(sed 's/^ *//; s/ *$//' <<<"$expected")
  got=$(complete_line "$line")
  [ "$got" = "$expected" ] || fail "\"$line\": got \"$got\", expected \"$expected\""
done <<'TABLE'
atelion-cli do                    | download
atelion-cli c                     | check compile
atelion-cli download --p          | --port
atelion-cli flash --firmware_     | new old
atelion-cli flash --f             | --firmware --firmware-file
atelion-cli download x --port COM | COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8
atelion-cli check a.QV3 --lang_   | en zh
atelion-cli info_                 | a.QV3 b.QV3 bin sub
atelion-cli download_             | bin image.bin sub
atelion-cli macro_                | export import list
atelion-cli macro export a.QV3_   | a.QV3 b.QV3 bin m.Mac sub
atelion-cli pictures a            | add
TABLE

# Every verb the program lists is offered after the program's name.
verbs=$("$cli" --help | awk '/^  [a-z]/ { print $1 }' | sort | tr '\n' ' ' | sed 's/ $//')
got=$(complete_line "atelion-cli ")
[ "$got" = "--help $verbs" ] || fail "verbs: got \"$got\", expected \"--help $verbs\""

exit $((failures > 0))
