#!/bin/bash
# Instructions per frame of the sprite benchmark under callgrind: each case runs twice, with F1
# and F2 measured frames, counting only inside the frame loop, and the difference of the two
# totals over F2 - F1 is the cost of one frame. Only the main thread counts (the audio mixer's
# thread runs by the clock, not by the frame); the rasterizer runs on it (LP_NUM_THREADS=0), so
# the count includes its work and no waiting between threads. Of several processes (the
# graphics-driver warning forks one) the largest count is the program's. The shader cache is off,
# so both runs compile the same shaders in their first frames.
# Usage: bench/sprites/callgrind.sh     env: CASES="idle 1000", F1=40, F2=120, BUILD_DIR=build,
#        KEEP=<folder> (keeps the callgrind.out files there for callgrind_annotate)
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD_DIR:-build}
case $build in /*) ;; *) build=$root/$build ;; esac

if [ -z "$SB_INNER" ]; then
  S=$(mktemp -d)
  trap 'rm -rf "$S"' EXIT
  mkdir -p "$S/cache" "$S/data" "$S/config" "$S/state" "$S/game/scripts" "$S/game/scriptLib" "$S/out"
  cp "$here"/scripts/*.lua "$S/game/scripts/"
  ln -s "$build/game/media" "$S/game/media"
  export SB_INNER=1 SB_WORK=$S SB_EXE=$build/src/gravelight
  export XDG_CACHE_HOME=$S/cache XDG_DATA_HOME=$S/data XDG_CONFIG_HOME=$S/config XDG_STATE_HOME=$S/state
  export ZEM_UNATTENDED=1 ALSOFT_DRIVERS=null LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
  xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
  exit $?
fi

F1=${F1:-40}
F2=${F2:-120}
out=${KEEP:-$SB_WORK/out}
mkdir -p "$out"
grind() {  # $1: output file, then the command
  local file=$1
  shift
  valgrind --tool=callgrind --separate-threads=yes --toggle-collect="Zem::Framework::runFrameLoop()" --callgrind-out-file="$file.%p" "$@" >/dev/null 2>&1
  sed -n 's/^summary: //p' "$file".*-01 | sort -g | tail -1
}
ours() {  # $1: idle or a count, $2: frames, $3: output file
  local idle=false n=$1
  [ "$1" = idle ] && idle=true n=0
  printf 'return { sprites = %d, frames = %d, idle = %s, tables = true }\n' "$n" "$2" "$idle" \
    > "$SB_WORK/game/scripts/bench_config.lua"
  (cd "$SB_WORK/game" && grind "$3" "$SB_EXE")
}
for c in ${CASES:-idle 1000}; do
  a=$(ours "$c" "$F1" "$out/$c-$F1.out")
  b=$(ours "$c" "$F2" "$out/$c-$F2.out")
  awk -v c="$c" -v a="$a" -v b="$b" -v f=$((F2 - F1)) \
    'BEGIN { printf "case=%s instructions_per_frame=%.0f\n", c, (b - a) / f }'
done
