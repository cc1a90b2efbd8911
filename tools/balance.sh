#!/bin/bash
# Balance: every level of the bundled game played to its end by the careful and the careless
# autoplay at the game's real rules (timescale 1), faster than real time. Each frame advances the
# clocks by exactly 1/60 s (--fixed-delta) and the frame pacer does not sleep (graphics.frameRate
# very high), so an evening of 160 s takes as long as its frames take to draw. Prints a table.
#
#   tools/balance.sh [--levels="1-1 2-3"] [--jobs=N] [--timescale=F] [--delta=SECONDS] [--realtime]
#                    [--out=DIR]
#
# --realtime plays on the wall clock instead (paced at 60 frames per second), to check that the
# fast runs play the same game. A verdict is "ok" when the careful player wins with 10 % or more
# above the target and the careless one loses. Exits 1 when a run fails to end or any verdict is
# not "ok". Runs are kept in DIR (default build/balance)/<level>-<mode>/ (app.log, stdout, stderr).
# Each run draws with LP_NUM_THREADS (default 2) threads of the software renderer.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
LEVELS="1-1 1-2 1-3 1-4 2-1 2-2 2-3 2-4"
JOBS=4 SCALE=1 DELTA=0.0166667 REALTIME=0 OUT=$ROOT/build/balance
for arg in "$@"; do
    case $arg in
        --levels=*) LEVELS=${arg#*=} ;;
        --jobs=*) JOBS=${arg#*=} ;;
        --timescale=*) SCALE=${arg#*=} ;;
        --delta=*) DELTA=${arg#*=} ;;
        --realtime) REALTIME=1 ;;
        --out=*) OUT=$(realpath -m "${arg#*=}") ;;
        *) echo "unknown argument: $arg" >&2; exit 2 ;;
    esac
done
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
fi

if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j "${BUILD_JOBS:-4}" --target gravelight content >/dev/null

rm -rf "$OUT"
mkdir -p "$OUT"

# One run: a level, a mode (1 careful, bad careless). Writes <dir>/result: "code score target seconds".
play() {
    local level=$1 mode=$2 dir=$OUT/$1-$2
    mkdir -p "$dir/data/FerngroveStudio/GravelightSupper" "$dir/state"
    local args=(--level="$level" --autoplay="$mode" --timescale="$SCALE" --frames=2000000)
    if [ "$REALTIME" = 0 ]; then
        printf 'local p=preferences.writePref\np("graphics.frameRate",1000000)\n' \
            >"$dir/data/FerngroveStudio/GravelightSupper/prefs.txt"
        args+=(--fixed-delta="$DELTA")
    fi
    local start=$SECONDS status=0
    (cd build/game && exec env XDG_DATA_HOME="$dir/data" XDG_STATE_HOME="$dir/state" ZEM_UNATTENDED=1 \
        ALSOFT_DRIVERS=null LP_NUM_THREADS="${LP_NUM_THREADS:-2}" timeout 1200 "$ROOT/build/src/gravelight" "${args[@]}") \
        >"$dir/stdout" 2>"$dir/stderr" || status=$?
    local log=$dir/state/FerngroveStudio/GravelightSupper/app.log
    local line
    line=$(grep -ao 'level: ended with code [0-9]*, score -\{0,1\}[0-9]* of [0-9]*' "$log" 2>/dev/null | tail -1 || true)
    if [ -z "$line" ]; then
        echo "none - - $((SECONDS - start)) exit-$status" >"$dir/result"
    else
        echo "$line" | sed 's/.*code \([0-9]*\), score \(-\{0,1\}[0-9]*\) of \([0-9]*\)/\1 \2 \3/' |
            sed "s/\$/ $((SECONDS - start))/" >"$dir/result"
    fi
}

running=0
for level in $LEVELS; do
    for mode in 1 bad; do
        play "$level" "$mode" &
        running=$((running + 1))
        if [ "$running" -ge "$JOBS" ]; then
            wait -n || true
            running=$((running - 1))
        fi
    done
done
wait

# A run is won with the code "tasks complete" (1), or when the time ran out (0) at the target.
won() { [ "$1" = 1 ] || { [ "$1" = 0 ] && [ "$2" -ge "$3" ]; }; }

fail=0
printf '%-6s %9s %9s %7s %7s  %s\n' level careful careless target margin verdict
for level in $LEVELS; do
    read -r c1 s1 t1 w1 _ <"$OUT/$level-1/result"
    read -r c2 s2 t2 w2 _ <"$OUT/$level-bad/result"
    if [ "$c1" = none ] || [ "$c2" = none ]; then
        printf '%-6s %9s %9s %7s %7s  %s\n' "$level" "$s1" "$s2" - - "did not end (see $OUT/$level-*)"
        fail=1
        continue
    fi
    target=$t1
    margin=$(awk -v s="$s1" -v t="$target" 'BEGIN { printf "%+.0f%%", (s - t) * 100 / t }')
    verdict=ok
    if ! won "$c1" "$s1" "$target"; then
        verdict="careful loses"
    elif [ $((s1 * 10)) -lt $((target * 11)) ]; then
        verdict="careful wins by under 10 %"
    fi
    if won "$c2" "$s2" "$target"; then
        [ "$verdict" = ok ] && verdict="careless wins" || verdict="$verdict, careless wins"
    fi
    [ "$verdict" = ok ] || fail=1
    printf '%-6s %9s %9s %7s %7s  %s (code %s/%s, %s s/%s s)\n' "$level" "$s1" "$s2" "$target" "$margin" \
        "$verdict" "$c1" "$c2" "$w1" "$w2"
done
exit $fail
