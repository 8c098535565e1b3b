#!/usr/bin/env bash
# Runs the built editor under Xvfb on a project and writes a PNG of the screen.
# Usage: scripts/screenshot.sh [OUT.png] [PROJECT.QV3]
# Without a project it opens the bundled example, or a new project made by atelion-cli when
# the example is not part of the build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$(realpath -m "${1:-docs/screenshot.png}")
data_dir="$root/build/default/share/atelion"
project=${2:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ -z "$project" ]; then
  if [ -f "$data_dir/Examples/茶叶整形机.QV3" ]; then
    project="$data_dir/Examples/茶叶整形机.QV3"
  else
    project="$scratch/demo.QV3"
    "$root/build/default/cli/atelion-cli" new "$project" >/dev/null
  fi
fi
mkdir -p "$(dirname "$out")" "$scratch/config" "$scratch/runtime"
chmod 700 "$scratch/runtime"
XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime" ATELION_SCREENSHOT="$out" \
  xvfb-run -a -s "-screen 0 1280x800x24" "$root/build/default/app/atelion" "$project"
echo "Wrote $out"
