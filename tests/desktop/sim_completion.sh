#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of atelion-sim: a table of typed lines and the completions offered.
# Usage: sim_completion.sh COMPLETION_SCRIPT SIM WORKDIR
set -u
script=$1 sim=$2 work=$3
completion_function=_atelion_sim
# shellcheck source=tests/desktop/completion_driver.sh
source "$(dirname "$0")/completion_driver.sh"

rm -rf "$work" && mkdir -p "$work/sub" && cd "$work" || exit 1
touch image.bin other.bin shot.png notes.txt
mkdir -p bin && ln -s "$sim" bin/atelion-sim
PATH=$work/bin:$PATH
# shellcheck source=/dev/null
source "$script"

check_table <<'TABLE'
atelion-sim_                         | bin image.bin other.bin sub
atelion-sim image.bin --sn           | --snapshot
atelion-sim image.bin --snapshot_    | bin shot.png sub
atelion-sim image.bin --lang_        | en zh
atelion-sim image.bin --online --port COM | COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8
atelion-sim image.bin --run_         |
atelion-sim --v                      | --version
TABLE

exit $((failures > 0))
