#!/bin/bash
# Sprite benchmark, side by side with the peer program of ../shared/bench/love (LÖVE 11.4):
# builds the release binary, then runs both programs in one Xvfb, alternating ours and the peer's
# (A B A B ...), for idle and N = 1000, 5000, 20000 sprites, and prints each result line and the
# ratio of the median frame times (ours / peer's with --nosleep; below 1 means ours is faster).
# Usage: bench/sprites/run.sh
#   env: FRAMES=600 (measured frames), ROUNDS=2 (A B pairs per case), CASES="idle 1000 5000 20000",
#        BUILD_DIR=build-release, LOVE_DIR=<repo>/../shared/bench/love,
#        LAYOUT=arrays (one Lua array per field) or tables (one Lua table per sprite),
#        SKIP_BUILD=1 (use BUILD_DIR as it is built, e.g. the build tools/run.sh makes)
# Installs Debian's love package with apt-get when it is missing.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD_DIR:-build-release}
case $build in /*) ;; *) build=$root/$build ;; esac
# The peer's benchmark: shared/bench/love beside the checkout or beside its parent (a worktree).
love_dir=${LOVE_DIR:-$root/../shared/bench/love}
[ -n "$LOVE_DIR" ] || [ -f "$love_dir/main.lua" ] || love_dir=$root/../../shared/bench/love

if [ -z "$SB_INNER" ]; then
  if ! command -v love >/dev/null; then
    apt-get install -y love >/dev/null || { echo "love is missing and could not be installed" >&2; exit 1; }
  fi
  [ -f "$love_dir/main.lua" ] || { echo "no peer benchmark at $love_dir" >&2; exit 1; }
  if [ -z "$SKIP_BUILD" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEM_BUILD_TESTS=OFF -DZEM_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" -j 4 --target gravelight content >/dev/null
  fi
  S=$(mktemp -d)
  trap 'rm -rf "$S"' EXIT
  mkdir -p "$S/cache" "$S/data" "$S/config" "$S/state" "$S/game/scripts" "$S/game/scriptLib"
  cp "$here"/scripts/*.lua "$S/game/scripts/"
  ln -s "$build/game/media" "$S/game/media"
  export SB_INNER=1 SB_WORK=$S SB_EXE=$build/src/gravelight SB_LOVE=$love_dir
  export XDG_CACHE_HOME=$S/cache XDG_DATA_HOME=$S/data XDG_CONFIG_HOME=$S/config XDG_STATE_HOME=$S/state
  export ZEM_UNATTENDED=1 ALSOFT_DRIVERS=null
  xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
  exit $?
fi

F=${FRAMES:-600}
R=${ROUNDS:-2}
ours() {  # $1: idle or a sprite count
  local idle=false n=$1
  [ "$1" = idle ] && idle=true n=0
  local tables=false
  [ "${LAYOUT:-arrays}" = tables ] && tables=true
  printf 'return { sprites = %d, frames = %d, idle = %s, tables = %s }\n' "$n" "$F" "$idle" "$tables" > "$SB_WORK/game/scripts/bench_config.lua"
  (cd "$SB_WORK/game" && "$SB_EXE" --unpaced=1 2>/dev/null | grep '^mode=' | sed 's/^/ours /')
}
peer() {
  local args="--sprites $1"
  [ "$1" = idle ] && args=--idle
  (cd "$SB_LOVE" && love . $args --frames "$F" --nosleep 2>/dev/null | grep '^mode=' | sed 's/^/peer /')
}
median_of() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p"; }

echo "# $(love --version 2>/dev/null | head -1) | nproc=$(nproc) | $(glxinfo -B 2>/dev/null | sed -n 's/.*OpenGL renderer string: //p')"
summary=""
for c in ${CASES:-idle 1000 5000 20000}; do
  a="" b=""
  for r in $(seq "$R"); do
    line=$(ours "$c"); echo "$line"; a="$a $(echo "$line" | field median_ms)"
    line=$(peer "$c"); echo "$line"; b="$b $(echo "$line" | field median_ms)"
  done
  ma=$(echo $a | tr ' ' '\n' | median_of)
  mb=$(echo $b | tr ' ' '\n' | median_of)
  ratio=$(awk -v a="$ma" -v b="$mb" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "n/a" }')
  summary="$summary$(printf 'case=%s ours_median_ms=%s peer_median_ms=%s ratio=%s' "$c" "$ma" "$mb" "$ratio")\n"
done
printf '%b' "$summary"
