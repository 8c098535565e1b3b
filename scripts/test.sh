#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test; with the default preset it
# then runs each fuzz target for a minute from its seeds (scripts/fuzz.sh), so that a reader
# that breaks shows at once.
# Usage: scripts/test.sh [preset]   (default: "default"; "asan" for the sanitizer build)
# Environment: ATELION_FUZZ_SECONDS (default 60) per fuzz target, 0 to leave fuzzing out.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
fuzz_seconds=${ATELION_FUZZ_SECONDS:-60}
bash scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
# Widget tests draw offscreen; no display is needed.
QT_QPA_PLATFORM=offscreen ctest --preset "$preset" -j2
if [ "$preset" = default ] && [ "$fuzz_seconds" -gt 0 ]; then
  bash scripts/fuzz.sh "$fuzz_seconds"
fi
