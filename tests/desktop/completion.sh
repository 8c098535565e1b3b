#!/usr/bin/env bash
# The bash completion of atelion-cli: a table of typed lines and the completions offered.
# Usage: completion.sh COMPLETION_SCRIPT CLI WORKDIR
set -u
script=$1 cli=$2 work=$3
completion_function=_atelion_cli
# shellcheck source=tests/desktop/completion_driver.sh
source "$(dirname "$0")/completion_driver.sh"
shopt -s extglob

rm -rf "$work" && mkdir -p "$work/sub" && cd "$work" || exit 1
touch a.QV3 b.QV3 image.bin notes.txt m.Mac
mkdir -p bin && ln -s "$cli" bin/atelion-cli
PATH=$work/bin:$PATH
# shellcheck source=/dev/null
source "$script"

check_table <<'TABLE'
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
