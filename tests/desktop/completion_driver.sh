# SPDX-License-Identifier: GPL-3.0-or-later
# Drives a bash completion function the way bash does: COMP_WORDS and COMP_CWORD set, the
# function called, COMPREPLY read. Sourced by the completion tests of each program.
# Before sourcing: `completion_function` names the function to call.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# complete_line LINE: the words of LINE, the last one being completed ("" after a trailing blank).
complete_line() {
  read -ra COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$completion_function" 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

# check_table: reads "line | expected completions (sorted, blank-separated)" rows from stdin.
check_table() {
  local line expected got
  while IFS='|' read -r line expected; do
    line=${line%"${line##*[! ]}"} # trailing blanks of the table column, not of the line
    line=${line//_/ }             # "_" in the table stands for the blank that ends a word
    expected=$(sed 's/^ *//; s/ *$//' <<<"$expected")
    got=$(complete_line "$line")
    [ "$got" = "$expected" ] || fail "\"$line\": got \"$got\", expected \"$expected\""
  done
}
