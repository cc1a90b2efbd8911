#!/bin/bash
# Soak: the bundled game (release build, build/game/) played by random clicks for a number of
# frames with a fixed seed, its resident memory sampled every second. Not a CI test.
#
#   tools/soak.sh [--seed=N] [--frames=N]        (defaults: seed 1, 50000 frames, about 14 minutes)
#
# The clicks (xdotool, one every 0.1-0.4 s anywhere in the window) know nothing of the game's
# scripts; a driver layer (tools/soak/) closes each dialog a few frames after it opens, so a click
# cannot end the run through the quit dialog. Prints the resident memory at the start, after one
# minute, every 30 s and at the end; fails when the game crashes or ends early.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SEED=1 FRAMES=50000
for arg in "$@"; do
    case $arg in
        --seed=*) SEED=${arg#*=} ;;
        --frames=*) FRAMES=${arg#*=} ;;
        *) echo "unknown argument: $arg" >&2; exit 2 ;;
    esac
done
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j "${JOBS:-4}" --target gravelight content >/dev/null

RUN=$ROOT/build/soak
rm -rf "$RUN"
mkdir -p "$RUN/data" "$RUN/state"
cp -r build/game "$RUN/game"
init=$RUN/game/scripts/init.lua
value() { sed -n "s/^$1 *= *\"\{0,1\}\([^\"]*\)\"\{0,1\}.*/\1/p" "$init" | tail -1; }
sed -e "s/@START@/$(value startScreen)/" -e "s/@GROUP@/$(value startGroup)/" -e "s/@LAYER@/$(value startLayer)/" \
    tools/soak/soak_start.lua >"$RUN/game/scripts/soak_start.lua"
cp tools/soak/soak_driver.lua "$RUN/game/scripts/"
printf '\n-- Added by tools/soak.sh: start through the soak'"'"'s first layer.\nstartScreen = "soak_start"\nstartGroup = 0\nstartLayer = 0\n' >>"$init"
LOG=$RUN/state/FerngroveStudio/GravelightSupper/app.log

(cd "$RUN/game" && exec env XDG_DATA_HOME="$RUN/data" XDG_STATE_HOME="$RUN/state" ZEM_UNATTENDED=1 \
    ALSOFT_DRIVERS=null "$ROOT/build/src/gravelight" --frames="$FRAMES") >"$RUN/stdout" 2>"$RUN/stderr" &
PID=$!
rss_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$PID/status" 2>/dev/null; }

WID=
for _ in $(seq 1 60); do
    WID=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | head -1 || true)
    [ -n "$WID" ] && grep -aq "soak: driver started" "$LOG" 2>/dev/null && break
    sleep 1
done
if [ -z "$WID" ]; then
    echo "soak: the game window did not appear"; kill "$PID" 2>/dev/null || true; exit 1
fi

RANDOM=$SEED
start=$SECONDS next_report=30 rss_start=$(rss_mb) rss_minute= rss_end=$rss_start rss_peak=$rss_start last_sample=$SECONDS
echo "soak: seed $SEED, $FRAMES frames; resident memory at the start ${rss_start} MB"
while kill -0 "$PID" 2>/dev/null; do
    xdotool mousemove --window "$WID" $((RANDOM % 1024)) $((RANDOM % 768)) click 1 2>/dev/null || true
    sleep "0.$((1 + RANDOM % 4))"
    if [ $SECONDS -ne $last_sample ]; then
        last_sample=$SECONDS
        rss=$(rss_mb) || true
        [ -n "$rss" ] || continue
        rss_end=$rss
        awk -v a="$rss" -v b="$rss_peak" 'BEGIN { exit !(a > b) }' && rss_peak=$rss
        elapsed=$((SECONDS - start))
        if [ -z "$rss_minute" ] && [ $elapsed -ge 60 ]; then rss_minute=$rss; echo "soak: after one minute ${rss} MB"; fi
        if [ $elapsed -ge $next_report ]; then
            echo "soak: ${elapsed} s, $(grep -ao 'soak: frame [0-9]*' "$LOG" | tail -1 | grep -o '[0-9]*$' || echo 0) frames, ${rss} MB"
            next_report=$((next_report + 30))
        fi
    fi
done
status=0
wait "$PID" || status=$?
frames_done=$(grep -ao 'Quitting after [0-9]* frames' "$LOG" | grep -o '[0-9][0-9]*' || echo 0)
echo "soak: ended with status $status after $((SECONDS - start)) s and ${frames_done} frames;" \
    "resident memory at the start ${rss_start} MB, after one minute ${rss_minute:-?} MB, peak ${rss_peak} MB, at the end ${rss_end} MB"
echo "soak: $(grep -ac '===== Loading' "$LOG") layers loaded ($(grep -ac '===== Loading level$' "$LOG") levels); log in $LOG"
if [ "$status" != 0 ] || [ -n "$(ls -A "$RUN/state/FerngroveStudio/GravelightSupper/crashes" 2>/dev/null)" ] ||
    [ "$frames_done" != "$FRAMES" ]; then
    echo "soak: FAILED"; exit 1
fi
