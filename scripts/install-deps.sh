#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Does nothing when all of them are present already.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config
  zlib1g-dev libgtkmm-3.0-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev
  libgstreamer1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-utils libxtst-dev libxext-dev libxfixes-dev binutils fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
