#!/usr/bin/env bash
# Installs the Debian packages the build, the program and its tests need, when any is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache mold
  qt6-base-dev qt6-multimedia-dev libgl-dev qt6-translations-l10n
  libxcb1-dev libxcb-damage0-dev
  fonts-ipafont-gothic
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool xclip imagemagick
  desktop-file-utils appstream dpkg-dev
  fairy-stockfish
  nodejs
)
# Some builds of nodejs bring npm themselves and refuse Debian's npm beside them.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# ffish, Fairy-Stockfish's library build, referees the Asian rules' tests under Node
# (tests/rules/ffish_referee_test.cpp looks for it here).
ffish_dir="${XDG_CACHE_HOME:-$HOME/.cache}/sorveta/ffish-0.7.10"
if [ ! -f "$ffish_dir/node_modules/ffish/ffish.js" ]; then
  echo "Installing ffish 0.7.10 into $ffish_dir"
  mkdir -p "$ffish_dir"
  npm install --prefix "$ffish_dir" ffish@0.7.10
fi
