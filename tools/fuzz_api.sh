#!/bin/bash
# Script-API fuzzer: runs the executable of the sanitizer build (build-asan/, ASan + UBSan) on the
# fuzzing content of tests/fuzz/script_api/, whose layer calls every function of every script
# library with random arguments. A run passes when the process ends by itself with status 0,
# no sanitizer reported anything, no crash report was written, the fuzzer ran to the last frame
# (no hang: "app.log" must keep growing) and resident memory stayed below the ceiling.
#
#   tools/fuzz_api.sh [--seed=N] [--frames=N] [--runs=N] [--calls=N] [--max-rss-mb=N] [--keep]
#                     [--skip=lib.fn,lib.fn]
#
# --calls is the number of calls a frame; --skip leaves functions out (one with an open fault, say).
# --runs=N runs the seeds N..N+runs-1 one after another, each in a fresh process; the folder of a
# failed run (its "app.log" names the last call, its stderr the sanitizer report) is kept in
# build-asan/fuzz-api/seed-<N>/, the others are removed unless --keep is given.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

SEED=1 FRAMES=1500 RUNS=1 CALLS=40 MAX_RSS_MB=3000 KEEP=0 SKIP=
for arg in "$@"; do
    case $arg in
        --seed=*) SEED=${arg#*=} ;;
        --frames=*) FRAMES=${arg#*=} ;;
        --runs=*) RUNS=${arg#*=} ;;
        --calls=*) CALLS=${arg#*=} ;;
        --max-rss-mb=*) MAX_RSS_MB=${arg#*=} ;;
        --skip=*) SKIP=${arg#*=} ;;
        --keep) KEEP=1 ;;
        *) echo "unknown argument: $arg" >&2; exit 2 ;;
    esac
done

# Without a display the whole command runs again under Xvfb.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

BUILD=$ROOT/build-asan
if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEM_SANITIZE=address,undefined \
        -DZEM_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" -j "${JOBS:-4}" --target gravelight content >/dev/null
mkdir -p "$BUILD/fuzz-api"
KEEP_LOADED=$BUILD/fuzz-api/keep_loaded.so
cc -shared -fPIC -O2 -o "$KEEP_LOADED" tests/fuzz/script_api/keep_loaded.c

HANG_SECONDS=60
# A whole run may take this long (sanitizer start-up included) before it counts as hung.
RUN_TIMEOUT=$((120 + FRAMES / 5))

# A process that has just ended (a zombie) has no VmRSS line: 0 then too.
rss_mb() { awk '/^VmRSS:/ { rss = $2 } END { printf "%d", rss / 1024 }' "/proc/$1/status" 2>/dev/null || echo 0; }

run_one() {  # seed; returns 0 when the run passed
    local seed=$1
    local dir=$BUILD/fuzz-api/seed-$seed
    rm -rf "$dir"
    mkdir -p "$dir/content/scripts" "$dir/content/scriptLib" "$dir/data" "$dir/state"
    cp "$ROOT"/tests/fuzz/script_api/scripts/*.lua "$dir/content/scripts/"
    local skipped=""
    for name in ${SKIP//,/ }; do skipped+="[\"$name\"] = true, "; done
    printf 'return { seed = %d, callsPerFrame = %d, skip = { %s} }\n' "$seed" "$CALLS" "$skipped" \
        >"$dir/content/scripts/fuzz_options.lua"
    ln -s "$BUILD/game/media" "$dir/content/media"
    local log=$dir/state/FerngroveStudio/GravelightSupper/app.log

    # alloc_dealloc_mismatch=0 only for the executable: the engine's image codec frees a picture
    # buffer with free() that was allocated with new[] (inside the engine library, not our code);
    # the unit tests keep the check on. Leaks of the GL driver and FreeType are suppressed by
    # library name in lsan.supp, our own code is checked. intercept_tls_get_addr=0 for the GL
    # driver's thread-local blocks, as in tools/test.sh's ASan stage.
    (
        cd "$dir/content"
        exec env XDG_DATA_HOME="$dir/data" XDG_STATE_HOME="$dir/state" ZEM_UNATTENDED=1 \
            ALSOFT_DRIVERS=null \
            LD_PRELOAD="$KEEP_LOADED" \
            ASAN_OPTIONS=alloc_dealloc_mismatch=0:detect_leaks=1:abort_on_error=1:verify_asan_link_order=0:intercept_tls_get_addr=0 \
            LSAN_OPTIONS=suppressions="$ROOT/tests/fuzz/script_api/lsan.supp":print_suppressions=0 \
            UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            "$BUILD/src/gravelight" --frames="$FRAMES"
    ) >"$dir/stdout" 2>"$dir/stderr" &
    local pid=$!

    local start=$SECONDS last_size=-1 last_growth=$SECONDS
    local rss_start=0 rss_minute=0 rss_peak=0 rss_end=0 hung=0 fuzz_started=0
    while kill -0 "$pid" 2>/dev/null; do
        sleep 1
        local rss size
        rss=$(rss_mb "$pid")
        [ "$rss" -gt 0 ] && rss_end=$rss
        [ "$rss" -gt "$rss_peak" ] && rss_peak=$rss
        if [ "$fuzz_started" = 0 ] && [ -f "$log" ] && grep -aq "fuzz: seed" "$log"; then
            fuzz_started=$SECONDS rss_start=$rss
        fi
        if [ "$fuzz_started" != 0 ] && [ "$rss_minute" = 0 ] && [ $((SECONDS - fuzz_started)) -ge 60 ]; then
            rss_minute=$rss
        fi
        size=$(stat -c %s "$log" 2>/dev/null || echo 0)
        if [ "$size" != "$last_size" ]; then last_size=$size last_growth=$SECONDS; fi
        if [ $((SECONDS - last_growth)) -ge $HANG_SECONDS ] || [ $((SECONDS - start)) -ge $RUN_TIMEOUT ]; then
            hung=1
            # SIGABRT first: the crash guard writes a report with the backtrace of where it hangs.
            kill -ABRT "$pid" 2>/dev/null || true
            sleep 10
            kill -KILL "$pid" 2>/dev/null || true
            break
        fi
    done
    local status=0
    wait "$pid" || status=$?

    local calls progress failures=()
    calls=$(grep -ac "fuzz #" "$log" 2>/dev/null || true)
    progress=$(grep -ao "fuzz progress: frame [0-9]*" "$log" 2>/dev/null | tail -1 | grep -o "[0-9]*$" || echo 0)
    [ "$hung" = 1 ] && failures+=("hung (no log line for ${HANG_SECONDS} s, or over ${RUN_TIMEOUT} s)")
    [ "$status" != 0 ] && failures+=("exit status $status")
    grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: " "$dir/stderr" &&
        failures+=("sanitizer report in $dir/stderr")
    [ -n "$(ls -A "$dir/state/FerngroveStudio/GravelightSupper/crashes" 2>/dev/null)" ] &&
        failures+=("crash report in $dir/state/FerngroveStudio/GravelightSupper/crashes/")
    grep -aq "fuzz: internal error" "$log" 2>/dev/null && failures+=("the fuzzer itself failed (see app.log)")
    [ "${progress:-0}" -lt $((FRAMES * 9 / 10 / 100 * 100)) ] &&
        failures+=("the fuzzer stopped at frame ${progress:-0} of $FRAMES")
    [ "$rss_peak" -gt "$MAX_RSS_MB" ] && failures+=("resident memory ${rss_peak} MB over ${MAX_RSS_MB} MB")

    local minute="${rss_minute} MB"
    [ "$rss_minute" = 0 ] && minute="(ran less than a minute)"
    echo "seed $seed: $calls calls in $((SECONDS - start)) s; resident memory at the first call ${rss_start} MB," \
        "after one minute ${minute}, peak ${rss_peak} MB, at the end ${rss_end} MB"
    if [ ${#failures[@]} -gt 0 ]; then
        printf '  FAILED: %s\n' "${failures[@]}"
        echo "  last calls (from $log):"
        grep -a "fuzz #" "$log" 2>/dev/null | tail -3 | sed 's/^/    /' | cut -c1-300
        if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$dir/stderr"; then
            echo "  first sanitizer report:"
            grep -m1 -A12 -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$dir/stderr" | sed 's/^/    /' | cut -c1-300
        else
            echo "  end of stderr:"
            tail -15 "$dir/stderr" | sed 's/^/    /' | cut -c1-300
        fi
        return 1
    fi
    [ "$KEEP" = 1 ] || rm -rf "$dir"
    return 0
}

failed=0
for ((r = 0; r < RUNS; r++)); do
    run_one $((SEED + r)) || failed=$((failed + 1))
done
if [ "$failed" -gt 0 ]; then
    echo "script-API fuzz: $failed of $RUNS runs failed"
    exit 1
fi
echo "script-API fuzz: $RUNS runs passed"
