#!/bin/bash
# Installs what is missing, builds, and runs every test: the normal build (unit and integration
# tests under Xvfb), the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# the sanitizer build's executable under a short run of the script-API fuzzer.
# Extra checks (ThreadSanitizer for the music thread) run when their tests exist. Last, the Windows
# build: the package and the cross-built unit tests, run under Wine (tests/windows/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

JOBS=$(nproc)
configure() {  # build-dir, extra cmake args...
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEM_WERROR=ON
cmake --build build -j "$JOBS"

configure build-asan -DCMAKE_BUILD_TYPE=Debug -DZEM_SANITIZE=address,undefined -DZEM_BUILD_BENCH=OFF -DZEM_WERROR=ON
cmake --build build-asan -j "$JOBS"

export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
export ZEM_UNATTENDED=1
# Every test keeps its files in temporary folders; nothing touches the real home folder.
export XDG_DATA_HOME=$(mktemp -d) XDG_STATE_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_DATA_HOME" "$XDG_STATE_HOME"' EXIT

# -noreset: the server must not start over whenever its last client goes, or a test that connects
# at that moment (tests run in parallel, each with its own connection) finds no display.
XVFB=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")

echo "== tests (build)"
"${XVFB[@]}" ctest --test-dir build --output-on-failure -j "$JOBS"

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan)"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# intercept_tls_get_addr=0: for a dynamic TLS block that starts 16 bytes into a page, this libasan
# takes the 16 bytes before it for glibc's TLS header. The GL driver's libLLVM gets such a block from
# malloc, so those bytes are ASan's own chunk header, and at exit LeakSanitizer's tracer scans the
# made-up range and dies ("Tracer caught signal 11") in whichever test the heap layout puts it there.
# Without the interception the blocks are still heap chunks reached through the thread's TLS vector,
# so their pointers still count for the leak check.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
    "${XVFB[@]}" ctest --test-dir build-asan --output-on-failure -j "$JOBS" -L unit

# The executable of build-asan/ itself under a short fixed-seed run of the script-API fuzzer.
echo "== script-API fuzz, seed 1 (build-asan)"
"${XVFB[@]}" tools/fuzz_api.sh --seed=1 --frames=1000

# The music thread's tests again under ThreadSanitizer (only that test program is built there).
if [ -d tests/audio ]; then
    echo "== audio tests under ThreadSanitizer (build-tsan)"
    configure build-tsan -DCMAKE_BUILD_TYPE=Debug -DZEM_SANITIZE=thread -DZEM_BUILD_BENCH=OFF -DZEM_WERROR=ON
    cmake --build build-tsan -j "$JOBS" --target test_audio
    TSAN_OPTIONS=halt_on_error=1:suppressions="$PWD/tests/audio/tsan.supp" ctest --test-dir build-tsan --output-on-failure -j "$JOBS" -R Music
fi

# The install layout, the Debian package and a shipped game (nothing is installed into the system).
echo "== install, package and shipped example game (build/)"
"${XVFB[@]}" tools/test_install.sh

echo "== Windows: the package and its tests under Wine (build-windows)"
tools/build-windows.sh --with-tests
"${XVFB[@]}" tests/windows/run.sh "$(cat build-windows/last-package)" build-windows/tests
echo "== Windows: a shipped game's zip keeps its own user folders (examples/moth)"
tools/build-windows.sh --content=examples/moth --name=moth --title="Moth and Lantern" --company="Example Games" \
    --out=build-windows/shipped
ZEM_WINDOWS_FOLDERS=ExampleGames/MothandLantern ZEM_WINDOWS_TESTS=startup_to_the_first_frames \
    "${XVFB[@]}" tests/windows/run.sh "$(cat build-windows/last-package)"
