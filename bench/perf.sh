#!/bin/bash
# Every performance figure in one run: builds the release binary (build-release/) and the build
# tools/run.sh makes (build/, with the microbenchmarks), then prints, with the ratio to the peer
# program where there is one (ours / peer's; below 1 means ours is better):
#   - the microbenchmarks (bench_events, bench_frame_updates, bench_gui_build);
#   - the frame cap on the start screen: achieved frames per second and CPU seconds per second at
#     the default cap (60) and at graphics.frameRate 30;
#   - start-up to the first frame (whole process, --frames=1) on a minimal content of one layer
#     (the sprite benchmark's, idle) against the peer's --startup, and of the bundled game with
#     the median of each step its --trace=startup stamps, in both builds;
#   - peak resident memory at 5000 sprites;
#   - the sprite benchmark (bench/sprites/run.sh) in the release build with one Lua array per
#     field and in build/ with one Lua table per sprite.
# Usage: bench/perf.sh     env: ROUNDS=2 (repeats, alternating ours and the peer's), FRAMES=600
#        (measured frames of the sprite cases), SECTIONS="micro cap startup memory sprites",
#        SKIP_BUILD=1 (use both builds as they are)
# Needs Xvfb; installs Debian's love package when missing (as bench/sprites/run.sh does).
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
rounds=${ROUNDS:-2}
sections=${SECTIONS:-micro cap startup memory sprites}
love_dir=${LOVE_DIR:-$root/../shared/bench/love}
[ -n "$LOVE_DIR" ] || [ -f "$love_dir/main.lua" ] || love_dir=$root/../../shared/bench/love
export LOVE_DIR=$love_dir
command -v love >/dev/null || apt-get install -y love >/dev/null || { echo "love is missing" >&2; exit 1; }

echo "== build"
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ -z "$SKIP_BUILD" ]; then
  cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEM_BUILD_TESTS=OFF \
      -DZEM_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
  cmake --build "$root/build-release" -j 4 --target gravelight content >/dev/null
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
  cmake --build "$root/build" -j 4 --target gravelight content bench_events bench_frame_updates bench_gui_build >/dev/null
fi

W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
export ZEM_UNATTENDED=1 ALSOFT_DRIVERS=null XDG_CACHE_HOME=$W/cache XDG_CONFIG_HOME=$W/config
XVFB=(xvfb-run -a -s "-screen 0 1280x1024x24")
exe=$root/build/src/gravelight
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
spread() { sort -g | awk '{ v[NR] = $1 } END { printf "%s..%s", v[1], v[NR] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
fresh_home() { rm -rf "$W/data" "$W/state"; mkdir -p "$W/data" "$W/state"; export XDG_DATA_HOME=$W/data XDG_STATE_HOME=$W/state; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# The minimal content: the sprite benchmark's scripts (one layer) and the bundled media.
mkdir -p "$W/min/scripts"
cp "$here"/sprites/scripts/*.lua "$W/min/scripts/"
ln -s "$root/build/game/media" "$W/min/media"
bench_config() { printf 'return { sprites = %d, frames = %d, idle = %s, tables = true }\n' "$1" "$2" "$3" > "$W/min/scripts/bench_config.lua"; }

if [[ " $sections " == *" micro "* ]]; then
  echo "== microbenchmarks (build/, $(uname -m))"
  out=$("${XVFB[@]}" bash -c "$root/build/bench/bench_events --benchmark_repetitions=$((rounds + 1)) --benchmark_report_aggregates_only=true; $root/build/bench/bench_frame_updates --benchmark_repetitions=$((rounds + 1)) --benchmark_report_aggregates_only=true" 2>/dev/null)
  echo "$out" | grep -E '_median|_cv' | grep -v '^-'
  ns() { echo "$out" | awk -v n="$1_median" '$1 == n { v = $2; u = $3; if (u == "us") v *= 1000; if (u == "ms") v *= 1e6; print v }'; }
  echo "lua_handler layer_dispatch_ns=$(ns LuaHandler_LayerDispatch) bare_pcall_ns=$(ns LuaHandler_BarePcall) ratio=$(ratio "$(ns LuaHandler_LayerDispatch)" "$(ns LuaHandler_BarePcall)") (target <= 1.5)"
  echo "level_update us=$(awk -v v="$(ns LevelUpdate)" 'BEGIN { print v / 1000 }') (target <= 1000)"
  gui=$("${XVFB[@]}" "$root/build/bench/bench_gui_build" --benchmark_repetitions=$((rounds + 1)) --benchmark_report_aggregates_only=true 2>/dev/null)
  gms() { echo "$gui" | awk -v n="BuildPanels/$1_median" '$1 == n { v = $2; if ($3 == "us") v /= 1000; print v }'; }
  echo "gui_build ms 1000=$(gms 1000) 2000=$(gms 2000) 4000=$(gms 4000) ratio_4000_1000=$(ratio "$(gms 4000)" "$(gms 1000)") (target <= 5)"
fi

if [[ " $sections " == *" cap "* ]]; then
  echo "== frame cap on the start screen (build/)"
  # The rate comes from the run's own time stamps (--trace=startup: first frame, end of the last);
  # CPU time from two runs of different lengths, whose difference is the frames alone.
  run_frames() {  # frames -> "span_s cpu_s" (span: first frame to the end of the last)
    (cd "$root/build/game" && /usr/bin/time -f '%U %S' "$exe" --frames="$1" --trace=startup >/dev/null 2>"$W/time") || true
    local first last
    first=$(sed -n 's/.*Startup \([0-9.]*\) ms: first frame$/\1/p' "$XDG_STATE_HOME"/*/*/app.log)
    last=$(sed -n 's/.*Startup \([0-9.]*\) ms: shutdown: game$/\1/p' "$XDG_STATE_HOME"/*/*/app.log)
    tail -1 "$W/time" | awk -v a="$first" -v b="$last" '{ print (b - a) / 1000, $1 + $2 }'
  }
  for rate in 60 30; do
    fps="" cpu=""
    for r in $(seq "$rounds"); do
      fresh_home
      if [ "$rate" != 60 ]; then
        mkdir -p "$W/data/FerngroveStudio/GravelightSupper"
        printf 'local p=preferences.writePref\np("graphics.frameRate",%d)\n' "$rate" > "$W/data/FerngroveStudio/GravelightSupper/prefs.txt"
      fi
      short=$("${XVFB[@]}" bash -c "$(declare -f run_frames); W=$W root=$root exe=$exe run_frames $rate")
      long=$("${XVFB[@]}" bash -c "$(declare -f run_frames); W=$W root=$root exe=$exe run_frames $((rate * 6))")
      read -r ss cs <<<"$short"
      read -r sl cl <<<"$long"
      # N frames: the first stamp follows the first frame's pacing, the last frame ends unpaced.
      fps="$fps $(awk -v f=$((rate * 6 - 2)) -v s="$sl" 'BEGIN { printf "%.2f", f / s }')"
      cpu="$cpu $(awk -v a="$ss" -v b="$sl" -v c="$cs" -v d="$cl" 'BEGIN { printf "%.3f", (d - c) / (b - a) }')"
    done
    echo "cap=$rate fps=$(echo $fps | tr ' ' '\n' | median) (runs $(echo $fps | tr ' ' '\n' | spread)) cpu_s_per_s=$(echo $cpu | tr ' ' '\n' | median) (runs $(echo $cpu | tr ' ' '\n' | spread))"
  done
fi

if [[ " $sections " == *" startup "* ]]; then
  bench_config 0 600 true
  # The minimal content's media link points into build/; both builds read the same generated files.
  for build in build build-release; do
    bexe=$root/$build/src/gravelight
    echo "== start-up to the first frame, whole process ($build/)"
    results=$("${XVFB[@]}" bash -c "
      $(declare -f now_ms fresh_home)
      W=$W
      for r in \$(seq $((rounds * 3))); do
        fresh_home; t0=\$(now_ms); (cd $W/min && $bexe --frames=1 >/dev/null 2>&1); t1=\$(now_ms); echo minimal \$((t1 - t0))
        t0=\$(now_ms); (cd $love_dir && love . --startup >/dev/null 2>&1); t1=\$(now_ms); echo peer \$((t1 - t0))
        fresh_home; t0=\$(now_ms); (cd $root/$build/game && $bexe --frames=1 --trace=startup >/dev/null 2>&1); t1=\$(now_ms); echo bundled \$((t1 - t0))
        # Where the bundled start's time goes: the steps --trace=startup stamps, each since the one before.
        sed -n 's/.*Startup \\([0-9.]*\\) ms: \\(.*\\)\$/\\1 \\2/p' \$W/state/*/*/app.log | grep -v shutdown |
          awk '{ t = \$1; \$1 = \"\"; sub(/^ /, \"\"); gsub(/ /, \"_\"); printf \"step %s %.1f\\n\", \$0, t - last; last = t }'
      done")
    pick() { echo "$results" | awk -v k="$1" '$1 == k { print $2 }'; }
    mn=$(pick minimal | median) pe=$(pick peer | median) bu=$(pick bundled | median)
    echo "startup $build minimal_ms=$mn (runs $(pick minimal | spread)) peer_ms=$pe (runs $(pick peer | spread)) ratio=$(ratio "$mn" "$pe") (target <= 1)"
    echo "startup $build bundled_ms=$bu (runs $(pick bundled | spread)) bundled/peer=$(ratio "$bu" "$pe") (target <= 1.2)"
    steps=""
    for step in $(echo "$results" | awk '$1 == "step" && !seen[$2]++ { print $2 }'); do
      steps="$steps $step=$(echo "$results" | awk -v k="$step" '$1 == "step" && $2 == k { print $3 }' | median)"
    done
    echo "startup $build bundled steps, median ms each:$steps"
  done
fi

if [[ " $sections " == *" memory "* ]]; then
  echo "== peak resident memory at 5000 sprites (build/)"
  bench_config 5000 300 false
  results=$("${XVFB[@]}" bash -c "
    for r in \$(seq $rounds); do
      (cd $W/min && /usr/bin/time -f 'ours %M' $exe 2>&1 >/dev/null | grep '^ours ')
      (cd $love_dir && /usr/bin/time -f 'peer %M' love . --sprites 5000 --frames 300 --nosleep 2>&1 >/dev/null | grep '^peer ')
    done")
  ours=$(echo "$results" | awk '$1 == "ours" { print $2 }' | median)
  peer=$(echo "$results" | awk '$1 == "peer" { print $2 }' | median)
  echo "memory ours_kb=$ours peer_kb=$peer ratio=$(ratio "$ours" "$peer") (target <= 1)"
fi

if [[ " $sections " == *" sprites "* ]]; then
  echo "== sprites, release build, one Lua array per field (bench/sprites/run.sh)"
  FRAMES=${FRAMES:-600} ROUNDS=$rounds BUILD_DIR=build-release SKIP_BUILD=1 LAYOUT=arrays "$here/sprites/run.sh" | grep '^case='
  echo "== sprites, build/ (tools/run.sh's build), one Lua table per sprite"
  FRAMES=${FRAMES:-600} ROUNDS=$rounds BUILD_DIR=build SKIP_BUILD=1 LAYOUT=tables "$here/sprites/run.sh" | grep '^case='
  echo "(targets for build/: idle and 1000 <= 1.0, 5000 and 20000 <= 0.8)"
fi
