#!/bin/bash
# Balance: every level of the bundled game played to its end by the careful autoplay, the human
# model (a person's reaction time, pointer travel and slips) and the careless autoplay at the game's real rules (timescale 1), faster than real time. Each frame advances the
# clocks by exactly 1/60 s (--fixed-delta) and the frame pacer does not sleep (--unpaced=1),
# so an evening of 160 s takes as long as its frames take to draw. Prints a table.
#
#   tools/balance.sh [--levels="1-1 2-3"] [--jobs=N] [--timescale=F] [--delta=SECONDS] [--realtime]
#                    [--out=DIR]
#
# --realtime plays on the wall clock instead (paced at 60 frames per second), to check that the
# fast runs play the same game. A verdict is "ok" when the careful player wins with 10 % or more
# above the target, the human model wins (the first evening by 20 % or more, every later one in
# the list by no more than the one before) and the careless one loses (from the second evening of
# the series on). Stars (125 %, 150 % of the target) are shown per player. Exits 1 when a run fails to end or
# any verdict is not "ok". Runs are kept in DIR (default build/balance)/<level>-<mode>/ (app.log, stdout, stderr).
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

# One run: a level, a mode (1 careful, human, bad careless). Writes <dir>/result: "code score target seconds".
play() {
    local level=$1 mode=$2 dir=$OUT/$1-$2
    mkdir -p "$dir/data/FerngroveStudio/GravelightSupper" "$dir/state"
    local args=(--level="$level" --autoplay="$mode" --timescale="$SCALE" --frames=2000000)
    if [ "$REALTIME" = 0 ]; then
        args+=(--fixed-delta="$DELTA" --unpaced=1)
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
    for mode in 1 human bad; do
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

stars() { awk -v s="$1" -v t="$2" 'BEGIN { print (s >= 1.5 * t) ? 3 : (s >= 1.25 * t) ? 2 : (s >= t) ? 1 : 0 }'; }
ratio() { awk -v s="$1" -v t="$2" 'BEGIN { printf "%.2f", s / t }'; }

fail=0
previous=
printf '%-6s %7s %9s %9s %9s %6s %6s %6s  %s\n' level target careful human careless c/t h/t b/t verdict
for level in $LEVELS; do
    read -r c1 s1 t1 w1 _ <"$OUT/$level-1/result"
    read -r ch sh th wh _ <"$OUT/$level-human/result"
    read -r c2 s2 t2 w2 _ <"$OUT/$level-bad/result"
    if [ "$c1" = none ] || [ "$ch" = none ] || [ "$c2" = none ]; then
        printf '%-6s %7s %9s %9s %9s  %s\n' "$level" - "$s1" "$sh" "$s2" "did not end (see $OUT/$level-*)"
        fail=1
        continue
    fi
    target=$t1
    verdicts=()
    if ! won "$c1" "$s1" "$target"; then
        verdicts+=("careful loses")
    elif [ $((s1 * 10)) -lt $((target * 11)) ]; then
        verdicts+=("careful wins by under 10 %")
    fi
    hr=$(ratio "$sh" "$target")
    if ! won "$ch" "$sh" "$target"; then
        verdicts+=("human loses")
    elif [ "$level" = 1-1 ] && [ $((sh * 10)) -lt $((target * 12)) ]; then
        verdicts+=("human wins by under 20 %")
    elif [ -n "$previous" ] && awk -v a="$hr" -v b="$previous" 'BEGIN { exit !(a > b) }'; then
        verdicts+=("human margin above the evening before")
    fi
    previous=$hr
    if [ "$level" != 1-1 ] && won "$c2" "$s2" "$target"; then verdicts+=("careless wins"); fi
    verdict=ok
    if [ ${#verdicts[@]} -gt 0 ]; then
        verdict=$(IFS=,; echo "${verdicts[*]}" | sed 's/,/, /g')
        fail=1
    fi
    printf '%-6s %7s %9s %9s %9s %6s %6s %6s  %s (stars %s/%s/%s, code %s/%s/%s, %s s/%s s/%s s)\n' "$level" \
        "$target" "$s1" "$sh" "$s2" "$(ratio "$s1" "$target")" "$hr" "$(ratio "$s2" "$target")" "$verdict" \
        "$(stars "$s1" "$target")" "$(stars "$sh" "$target")" "$(stars "$s2" "$target")" "$c1" "$ch" "$c2" \
        "$w1" "$wh" "$w2"
done
exit $fail
