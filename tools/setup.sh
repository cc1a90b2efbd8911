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
  dpkg-dev xz-utils desktop-file-utils appstream lintian man-db
  # The Windows cross build (tools/build-windows.sh) and its tests under Wine.
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  wine64 zip unzip
)

# tools/build-windows.sh builds the Windows dependencies from Debian's source packages, so the
# package lists must include the deb-src twin of every Debian archive the machine already uses.
SRC_LIST=/etc/apt/sources.list.d/zem-deb-src.sources
need_update=
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  src_entries=$(
    {
      # One-line entries ("deb [opts] URI suite components").
      grep -hsE '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
        awk '/debian/ { sub(/^deb /, ""); opts=""; if ($1 ~ /^\[/) { opts=$1; $1="" }
                        n=split($0, f, " "); printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", f[1], f[2];
                        for (i = 3; i <= n; i++) printf " %s", f[i]; printf "\n"
                        if (opts ~ /signed-by=/) { o=opts; sub(/.*signed-by=/, "", o); sub(/[] ].*/, "", o); printf "Signed-By: %s\n", o }
                        printf "\n" }'
      # deb822 stanzas whose Types include "deb" and whose archive is Debian's.
      for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        awk -v RS= '{ n = split($0, L, "\n"); deb = 0
                      for (i = 1; i <= n; i++) if (L[i] ~ /^Types:/ && (" " L[i] " ") ~ / deb /) deb = 1
                      if (!deb || $0 !~ /debian/) next
                      for (i = 1; i <= n; i++) print (L[i] ~ /^Types:/ ? "Types: deb-src" : L[i])
                      print "" }' "$f"
      done
    } )
  if [ -n "$src_entries" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "setup: adding $SRC_LIST needs root" >&2; exit 1; }
    printf '%s\n' "$src_entries" > "$SRC_LIST"
    echo "setup: added deb-src entries in $SRC_LIST"
    need_update=1
  else
    echo "setup: no Debian deb entry found to mirror as deb-src; apt-get source will fail" >&2
  fi
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  [ -z "$need_update" ] || { DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null; }
  exit 0
fi

SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
