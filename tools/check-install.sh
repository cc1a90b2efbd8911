#!/bin/bash
# Installs the packages for real and removes them again (needs root; changes the system, so it is
# not part of tools/test.sh): the game's package with `apt-get install ./…deb`, `gravelight` typed in
# an empty folder with a user's PATH, its user files in the XDG folders, and after `apt-get remove`
# the package gone and those files still there; the same for the shipped example game; and the
# source tarball unpacked and started with the README's run command (`tools/run.sh --frames=…`).
# Usage: tools/check-install.sh [--no-tarball]   (run under a display, e.g. xvfb-run -a)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "check-install: needs root (apt-get install)" >&2; exit 1; }
tarball=1
[ "${1:-}" != --no-tarball ] || tarball=0
T=$(mktemp -d)
installed=()
cleanup() {
  for p in "${installed[@]}"; do apt-get remove -y -q "$p" >/dev/null 2>&1 || true; done
  rm -rf "$T"
}
trap cleanup EXIT
failed=0
check() {  # description, command...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what" >&2; failed=$((failed + 1)); fi
}
# A player's session: Debian's PATH for users (with /usr/games), a home folder of its own.
player() { env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games HOME="$T/home" DISPLAY="${DISPLAY:-}" \
  XAUTHORITY="${XAUTHORITY:-}" ZEM_UNATTENDED=1 ALSOFT_DRIVERS=null "$@"; }
mkdir -p "$T/home" "$T/empty"
version=$(sed -n 's/^project(GravelightSupper VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

echo "== the game's package"
bash "$root/tools/package.sh" >"$T/package.log" 2>&1 || { tail "$T/package.log"; exit 1; }
apt-get install -y -q "$root/build-package/gravelight_${version}_amd64.deb" >"$T/apt.log" 2>&1 || { tail "$T/apt.log"; exit 1; }
installed+=(gravelight)
check "menu entry Gravelight Supper" grep -qx "Name=Gravelight Supper" /usr/share/applications/org.ferngrove.gravelight.desktop
check "icon in the theme" test -f /usr/share/icons/hicolor/48x48/apps/gravelight.png
check "manual page" bash -c "man -w gravelight >/dev/null"
user=$T/home/.local/share/FerngroveStudio/GravelightSupper
check "gravelight typed in an empty folder runs" bash -c "cd '$T/empty' && $(declare -f player); T='$T' player gravelight --frames=30 >'$T/run.out' 2>&1"
check "its log names the installed content" grep -q "Using the installed content at /usr/share/gravelight" \
  "$T/home/.local/state/FerngroveStudio/GravelightSupper/app.log"
check "its preferences in the XDG data folder" test -f "$user/prefs.txt"
echo "a save" >"$user/slot1.sav"
apt-get remove -y -q gravelight >"$T/apt.log" 2>&1
installed=()
check "removed: the program and its content are gone" bash -c "! test -e /usr/games/gravelight && ! test -e /usr/share/gravelight"
check "removed: the user's files stay" bash -c "test -f '$user/prefs.txt' && test -f '$user/slot1.sav'"

echo "== the shipped example game's package"
bash "$root/tools/ship.sh" "$root/examples/moth" --name="Moth and Lantern" --version=1.0 --company="Example Games" \
  --no-windows --out="$T/ship" >"$T/ship.log" 2>&1 || { tail "$T/ship.log"; exit 1; }
apt-get install -y -q "$T/ship/moth-and-lantern_1.0_amd64.deb" >"$T/apt.log" 2>&1 || { tail "$T/apt.log"; exit 1; }
installed+=(moth-and-lantern)
check "its menu entry" grep -qx "Name=Moth and Lantern" /usr/share/applications/moth-and-lantern.desktop
check "moth-and-lantern typed in an empty folder plays a round" bash -c "cd '$T/empty' && $(declare -f player); T='$T' player moth-and-lantern --autoplay=1 >'$T/run.out' 2>&1"
check "its own window title and user folder" bash -c "grep -q '_createRenderWindow \"Moth and Lantern\"' '$T/home/.local/state/ExampleGames/MothandLantern/app.log' && test -s '$T/home/.local/share/ExampleGames/MothandLantern/best.txt'"
apt-get remove -y -q moth-and-lantern >"$T/apt.log" 2>&1
installed=()
check "removed: its score stays" test -s "$T/home/.local/share/ExampleGames/MothandLantern/best.txt"

if [ $tarball = 1 ]; then
  echo "== the source tarball, built with the README's run command"
  bash "$root/tools/package.sh" --source --out="$T" >/dev/null
  tar -xJf "$T/gravelight-$version.tar.xz" -C "$T"
  check "no .git in the tarball" test ! -e "$T/gravelight-$version/.git"
  check "tools/run.sh --frames=5 in the unpacked tarball" bash -c "cd '$T/gravelight-$version' && $(declare -f player); T='$T' player bash tools/run.sh --frames=5 >'$T/tarball.log' 2>&1" ||
    tail -5 "$T/tarball.log"
fi

[ $failed -eq 0 ] && echo "== check-install: none failed" || { echo "== check-install: $failed failed" >&2; exit 1; }
