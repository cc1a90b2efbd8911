#!/bin/bash
# The installed game, its package and a shipped game, checked without installing anything into the
# system: `cmake --install` of build/ into a temporary DESTDIR, the installed executable started
# from an unrelated folder (a few frames, then the first evening played by the autoplay to its
# result), the menu entry and the AppStream metainfo validated, the Debian package built and its
# contents and dependencies read, and the example game shipped and started from the unpacked package.
# Needs a display (tools/test.sh runs it under Xvfb) and build/ built. Usage: tools/test_install.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
export ZEM_UNATTENDED=1 ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
failed=0
fail() { echo "FAILED: $*" >&2; failed=$((failed + 1)); }
pass() { echo "ok: $*"; }
fresh_home() { rm -rf "$T/home"; mkdir -p "$T/home/data" "$T/home/state"; export XDG_DATA_HOME=$T/home/data XDG_STATE_HOME=$T/home/state; }
log_of() { cat "$XDG_STATE_HOME/$1/app.log"; }  # Company/Title folder

echo "== install into a temporary DESTDIR"
prefix=/opt/gravelight
DESTDIR=$T/dest cmake --install "$root/build" --prefix "$prefix" >"$T/install.log"
inst=$T/dest$prefix
missing=()
for f in bin/gravelight share/gravelight/scripts/init.lua share/gravelight/scriptLib/levels.lua \
  share/gravelight/media/trans-en.txt share/gravelight/media/level/level.material share/gravelight/media/music/menu_loop.ogg \
  share/gravelight/media/fonts/DejaVuSans.ttf share/applications/org.ferngrove.gravelight.desktop \
  share/metainfo/org.ferngrove.gravelight.metainfo.xml share/man/man6/gravelight.6.gz; do
  [ -e "$inst/$f" ] || missing+=("$f")
done
for size in 16 24 32 48 64 128 256 512; do
  png=$inst/share/icons/hicolor/${size}x$size/apps/gravelight.png
  # The PNG's own width, from its header.
  [ -f "$png" ] && [ "$(od -An -tu4 --endian=big -j16 -N4 "$png" | tr -d ' ')" = "$size" ] || missing+=("icon $size")
done
[ ${#missing[@]} -eq 0 ] && pass "installed layout" || fail "missing from the install: ${missing[*]}"

echo "== the installed executable from an unrelated folder"
mkdir -p "$T/elsewhere" && cd "$T/elsewhere"
fresh_home
if "$inst/bin/gravelight" --frames=5 >"$T/run.out" 2>&1; then
  log=$(log_of FerngroveStudio/GravelightSupper)
  if grep -q "Using the installed content at $inst/share/gravelight" <<<"$log" &&
    grep -q "Loading script $inst/share/gravelight/scripts/startScreen.lua" <<<"$log"; then
    pass "started on the installed content"
  else
    fail "the installed content was not used: $(grep -m3 -i 'content\|error' <<<"$log")"
  fi
else
  fail "--frames=5 exited $?: $(tail -5 "$T/run.out")"
fi
# The first evening to its result, faster than real time (fixed frame delta, no frame pacing).
fresh_home
mkdir -p "$XDG_DATA_HOME/FerngroveStudio/GravelightSupper"
if timeout 600 "$inst/bin/gravelight" --level=1-1 --autoplay=1 --fixed-delta=0.0166667 --unpaced=1 --frames=200000 >"$T/run.out" 2>&1; then
  result=$(log_of FerngroveStudio/GravelightSupper | grep -m1 "level result: score" || true)
  [ -n "$result" ] && pass "evening 1-1 played: ${result#*level result: }" || fail "no level result in the log"
else
  fail "--level=1-1 --autoplay=1 exited $?: $(tail -5 "$T/run.out")"
fi
# Options that cannot work end the program at once with a message (status 2), before any window.
while IFS='|' read -r option message; do
  status=0
  "$inst/bin/gravelight" "$option" >"$T/run.out" 2>&1 || status=$?
  [ $status = 2 ] && grep -qF -- "$message" "$T/run.out" && pass "$option refused" || fail "$option: status $status, $(cat "$T/run.out")"
done <<EOF
--content=$T/nowhere|--content=$T/nowhere: no scripts folder there
--content=$inst/share|no scripts folder there
--title=!?|--title=!?: the name needs a letter or digit
EOF
cd "$root"

echo "== menu entry and metainfo"
desktop-file-validate "$inst/share/applications/org.ferngrove.gravelight.desktop" &&
  grep -qx "Name=Gravelight Supper" "$inst/share/applications/org.ferngrove.gravelight.desktop" &&
  pass "desktop entry" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$inst/share/metainfo/org.ferngrove.gravelight.metainfo.xml" >"$T/as.log" 2>&1 &&
  ! grep -q '^[EWIP]:' "$T/as.log" && pass "metainfo (no finding, pedantic)" || fail "metainfo: $(cat "$T/as.log")"
man -l "$inst/share/man/man6/gravelight.6.gz" 2>/dev/null | grep -q -- "--content=DIR" &&
  pass "manual page lists --content" || fail "manual page"

echo "== Debian package"
if bash "$root/tools/package.sh" >"$T/package.log" 2>&1; then
  deb=$root/build-package/gravelight_$(sed -n 's/^project(GravelightSupper VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")_amd64.deb
  contents=$(dpkg-deb -c "$deb")
  depends=$(dpkg-deb -f "$deb" Depends)
  bad=()
  for f in ./usr/games/gravelight ./usr/share/gravelight/scripts/init.lua ./usr/share/applications/org.ferngrove.gravelight.desktop \
    ./usr/share/icons/hicolor/48x48/apps/gravelight.png ./usr/share/doc/gravelight/copyright ./usr/share/man/man6/gravelight.6.gz; do
    grep -q " $f\( \|$\)" <<<"$contents" || bad+=("no $f")
  done
  grep -q "DejaVuSans.ttf -> ../../../fonts/truetype/dejavu/DejaVuSans.ttf" <<<"$contents" || bad+=("the font is not a link")
  # Computed from the binary: the engine, SDL, OpenAL, Vorbis and Lua libraries' packages.
  for d in libogre1.12.10 libsdl2-2.0-0 libopenal1 libvorbisfile3 liblua5.1-0 libc6 fonts-dejavu-core; do
    grep -q "\(^\|, \)$d\( \|,\|$\)" <<<"$depends" || bad+=("no dependency on $d")
  done
  if grep -q "^E: " "$T/package.log"; then bad+=("lintian: $(grep '^E: ' "$T/package.log" | head -3)"); fi
  [ ${#bad[@]} -eq 0 ] && pass "package $(basename "$deb"): Depends: $depends" || fail "package: ${bad[*]}"
  grep '^[WI]: ' "$T/package.log" | sed 's/^/  lintian /' || true
else
  fail "tools/package.sh: $(tail -5 "$T/package.log")"
fi

echo "== ship.sh refuses what would make a broken package (before building anything)"
mkdir -p "$T/bad/scripts"
head -c 24 "$root/examples/moth/media/moth.png" >"$T/wide.png"  # the header of a 128 x 64 picture
while IFS='|' read -r args message; do
  status=0
  # shellcheck disable=SC2086  # the arguments of one case are split at blanks on purpose
  bash "$root/tools/ship.sh" $args >"$T/ship.out" 2>&1 || status=$?
  [ $status != 0 ] && grep -qF -- "$message" "$T/ship.out" && pass "ship.sh $args refused" ||
    fail "ship.sh $args: status $status, $(cat "$T/ship.out")"
done <<EOF
$T/bad --name=Bad --version=1|has no scripts/init.lua
$root/examples/moth --name=Gravelight --version=1|the bundled game's package name
$root/examples/moth --name=Say"hi" --version=1|a name holds letters
$root/examples/moth --name=Moth --version=v1|a version starts with a digit
$root/examples/moth --name=Moth --version=1 --icon=$T/wide.png|is 128x64: an icon is square
EOF

echo "== the example game shipped and started from the unpacked package"
if bash "$root/tools/ship.sh" "$root/examples/moth" --name="Moth and Lantern" --version=1.0 --company="Example Games" \
  --no-windows --out="$T/ship" >"$T/ship.log" 2>&1; then
  deb=$T/ship/moth-and-lantern_1.0_amd64.deb
  dpkg-deb -x "$deb" "$T/moth"
  # The package's font dependency is the system's, outside the unpacked tree.
  ln -s /usr/share/fonts "$T/moth/usr/share/fonts"
  desktop-file-validate "$T/moth/usr/share/applications/moth-and-lantern.desktop" &&
    grep -qx "Name=Moth and Lantern" "$T/moth/usr/share/applications/moth-and-lantern.desktop" || fail "shipped desktop entry"
  cd "$T/elsewhere"
  fresh_home
  if timeout 120 "$T/moth/usr/games/moth-and-lantern" --autoplay=1 >"$T/run.out" 2>&1; then
    log=$(log_of ExampleGames/MothandLantern)
    best=$(cat "$XDG_DATA_HOME/ExampleGames/MothandLantern/best.txt" 2>/dev/null || true)
    if grep -q '_createRenderWindow "Moth and Lantern"' <<<"$log" && grep -q "moth: round over, score [1-9]" <<<"$log" &&
      [ "${best:-0}" -gt 0 ] && [ ! -e "$XDG_DATA_HOME/FerngroveStudio" ]; then
      pass "shipped game: own window title, own user folder, best score $best saved"
    else
      fail "shipped game run: best='$best' $(grep -m3 'moth:\|Error calling' <<<"$log")"
    fi
  else
    fail "shipped game exited $?: $(tail -5 "$T/run.out")"
  fi
  cd "$root"
else
  fail "tools/ship.sh: $(tail -5 "$T/ship.log")"
fi

[ $failed -eq 0 ] && echo "== install checks: none failed" || { echo "== install checks: $failed failed" >&2; exit 1; }
