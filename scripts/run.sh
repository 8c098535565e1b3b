#!/usr/bin/env bash
# Installs what is missing, configures and builds the default preset, then starts the editor on
# the project given as argument, or on the bundled example project when none is given.
# Usage: scripts/run.sh [PROJECT.QV3]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
data_dir="$root/build/default/share/atelion"
editor="$root/build/default/app/atelion"

project=()
if [ $# -gt 0 ]; then
  project=("$(realpath -m "$1")")
elif [ -f "$data_dir/Examples/茶叶整形机.QV3" ]; then
  project=("$data_dir/Examples/茶叶整形机.QV3")
else
  echo "The example project is not part of this build yet; the editor starts with its start screen."
fi

# Qt wants a private runtime folder; a plain console login may not have one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found; running the editor inside Xvfb."
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$editor" "${project[@]}"
fi
exec "$editor" "${project[@]}"
