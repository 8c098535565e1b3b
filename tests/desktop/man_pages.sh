#!/usr/bin/env bash
# The man pages are written from the programs' --help and render without a warning.
# Usage: man_pages.sh MAN_DIR CLI EDITOR
set -u
dir=$1
shift
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for program in "$@"; do
  name=$(basename "$program")
  page=$dir/$name.1
  [ -f "$page" ] || { fail "$page missing"; continue; }
  text=$(MANWIDTH=200 man --warnings -E UTF-8 -l "$page" 2>"$dir/$name.warnings")
  [ -s "$dir/$name.warnings" ] && fail "$name.1 warns: $(cat "$dir/$name.warnings")"
  grep -q "^NAME" <<<"$text" && grep -q "^SYNOPSIS" <<<"$text" || fail "$name.1 sections: $text"
  # Every line of --help past its usage lines is in the page, as printed.
  while IFS= read -r line; do
    trimmed=$(sed 's/^ *//; s/ *$//' <<<"$line")
    [ -z "$trimmed" ] && continue
    grep -qF -- "$trimmed" <<<"$text" || fail "$name.1 lacks \"$trimmed\""
  done < <("$program" --help | sed '1,/^$/d')
done

exit $((failures > 0))
