#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the editor need, if any is missing.
# Usage: scripts/install-deps.sh [fuzz]   ("fuzz" adds clang and its libFuzzer runtime)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev libgl-dev
  libzstd-dev zstd libsqlite3-dev sqlite3 libjpeg62-turbo-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libmodbus-dev
  xvfb xauth xdotool fonts-arphic-uming qt6-translations-l10n
)
# Trying the editor as a user (scripts/try_page_editor.sh): a window manager and screenshots.
packages+=(openbox imagemagick)
# Desktop integration: the SVG icon engine, the checks of the launcher and file type, the man
# page check, what the Debian package is built with, and the checks of the package (lintian)
# and of its AppStream data (appstreamcli).
packages+=(
  qt6-svg-dev libqt6svg6 desktop-file-utils libxml2-utils shared-mime-info man-db
  dpkg-dev lintian appstream
)
# Only the fuzz preset uses clang; the other presets keep the system compiler.
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
