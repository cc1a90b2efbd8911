#!/bin/bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: installs only what is missing and refreshes the package lists only then.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build git
  g++-mingw-w64-x86-64-posix  # the Windows build and its platform tests
  libogre-1.12-dev
  liblua5.1-0-dev
  libsdl2-dev libx11-dev
  zlib1g-dev
  libopenal-dev libopenal1 libvorbis-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # xfonts-base: the fonts SDL's message boxes draw with on X (without them a box fails at once)
  xvfb xauth xdotool mesa-utils x11-xkb-utils xfonts-base
  fonts-dejavu-core
  xdg-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
