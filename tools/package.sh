#!/bin/bash
# Builds the Debian package build-package/gravelight_<version>_amd64.deb (CPack; the library
# dependencies come from the binary through dpkg-shlibdeps) and checks it with lintian, which must
# report no error. With --source, makes the source tarball build-package/gravelight-<version>.tar.xz
# instead: `git archive` of the committed tree (the version is in CMakeLists.txt, so it builds
# without .git).
# With --build-only, builds the release tree (OUT/build, as packaged) and stops; tools/ship.sh uses it.
# Usage: tools/package.sh [--source | --build-only] [--no-lintian] [--out=DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source=0 lintian=1 build_only=0 out=build-package
for arg in "$@"; do
  case $arg in
    --source) source=1 ;;
    --no-lintian) lintian=0 ;;
    --build-only) build_only=1 ;;
    --out=*) out=${arg#--out=} ;;
    *) echo "usage: $0 [--source | --build-only] [--no-lintian] [--out=DIR]" >&2; exit 2 ;;
  esac
done
version=$(sed -n 's/^project(GravelightSupper VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

if [ $source = 1 ]; then
  tarball=$out/gravelight-$version.tar.xz
  git diff --quiet HEAD -- || echo "package: uncommitted changes are not in the tarball" >&2
  git archive --format=tar --prefix="gravelight-$version/" HEAD | xz -9 > "$tarball"
  echo "package: $tarball"
  exit 0
fi

bash tools/setup.sh
# Debian's hardening flags (stack protector, fortified functions, read-only relocations).
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
# Debian puts games in /usr/games; the content is then in /usr/share/gravelight beside it.
cmake -S . -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEM_BUILD_TESTS=OFF -DZEM_BUILD_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$out/build" -j "$(nproc)"
[ $build_only = 0 ] || exit 0
(cd "$out/build" && cpack -G DEB -B "$out/cpack" >/dev/null)
deb=$out/gravelight_${version}_amd64.deb
mv "$out/cpack/gravelight_${version}_amd64.deb" "$deb"
echo "package: $deb"
dpkg-deb -f "$deb" Depends

if [ $lintian = 1 ]; then
  if command -v lintian >/dev/null; then
    # Errors fail the command; warnings and notes are shown.
    lintian --fail-on error --info "$deb"
  else
    echo "package: lintian is not installed (apt-get install lintian); the package is not checked"
  fi
fi
