#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each for a while from its seeds, two at a time. Fails when any target finds something; the
# input that shows it is kept under build/fuzz/findings/, the log under build/fuzz/logs/.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (default 60 s each, every target)
# Environment: ATELION_FUZZ_JOBS (default 2) targets at once.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(mac_file bmp jpeg project_file project_compile language_file config protocol_db
           download_session firmware_session image_decoder)
fi
jobs=${ATELION_FUZZ_JOBS:-2}

bash scripts/install-deps.sh fuzz
cmake --preset fuzz
cmake --build --preset fuzz

out=build/fuzz
bin=$out/tests/fuzz
rm -rf "$out/seeds" "$out/logs" "$out/findings"
mkdir -p "$out/logs" "$out/findings"
"$bin/fuzz_seeds" "$out/seeds"

# One target: new corpus entries go to build/fuzz/corpus/<target> (kept between local runs),
# the seeds are read only. A per-input timeout turns a hang into a finding. The processor time
# it used is kept too: on a shared machine executions per processor second compare better than
# per second.
run_target() {
  local name=$1
  local TIMEFORMAT='%U %S'
  mkdir -p "$out/corpus/$name"
  { time nice -n 15 "$bin/fuzz_$name" -max_total_time="$seconds" -timeout=30 \
      -print_final_stats=1 -artifact_prefix="$out/findings/$name-" \
      "$out/corpus/$name" "$out/seeds/$name" >"$out/logs/$name.log" 2>&1; } 2>"$out/logs/$name.cpu"
}

status=0
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$name" &
  running=$((running + 1))
done
wait || true

stat() { sed -n "s/^stat::$2: *//p" "$out/logs/$1.log" | tail -1; }
per_cpu_second() {
  awk -v n="$(stat "$1" number_of_executed_units)" '{ t = $1 + $2; if (t > 0 && n != "") printf "%d", n / t }' \
    "$out/logs/$1.cpu"
}
# Crashes, leaks, hangs and memory blow-ups; a slow unit alone is not a finding.
findings_of() {
  find "$out/findings" \( -name "$1-crash-*" -o -name "$1-leak-*" -o -name "$1-timeout-*" \
    -o -name "$1-oom-*" \) | sort
}
printf '%-18s %12s %8s %11s %9s  %s\n' target executions exec/s exec/cpu-s new-units result
for name in "${targets[@]}"; do
  findings=$(findings_of "$name")
  result=ok
  if [ -n "$findings" ] || ! grep -q '^stat::number_of_executed_units' "$out/logs/$name.log"; then
    result="FINDING: ${findings:-see $out/logs/$name.log}"
    status=1
  fi
  printf '%-18s %12s %8s %11s %9s  %s\n' "$name" "$(stat "$name" number_of_executed_units)" \
    "$(stat "$name" average_exec_per_sec)" "$(per_cpu_second "$name")" \
    "$(stat "$name" new_units_added)" "$result"
done
if [ "$status" -ne 0 ]; then
  for name in "${targets[@]}"; do
    if [ -n "$(findings_of "$name")" ]; then
      echo "---- $name" && grep -E 'ERROR|SUMMARY|property broken|runtime error' \
        "$out/logs/$name.log" | head -20
    fi
  done
fi
exit $status
