#!/bin/bash
# Builds one fuzz target of tests/fuzz/ with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for a while.
#   tools/fuzz.sh <target> [seconds] [extra libFuzzer options...]
#   tools/fuzz.sh fuzz_translation 60
# Seeds come from tests/fuzz/corpus/<target>/ when it exists; the growing corpus and any crash
# inputs stay in build-fuzz/fuzz-runs/<target>/. Exits non-zero when the target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ]; then
    echo "usage: $0 <target> [seconds] [libFuzzer options...]" >&2
    echo "targets:" $(cd tests/fuzz && ls fuzz_*.cpp 2>/dev/null | sed 's/\.cpp$//') >&2
    exit 2
fi
target=${1%.cpp}
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
if [ ! -f "tests/fuzz/$target.cpp" ]; then
    echo "no fuzz target tests/fuzz/$target.cpp" >&2
    exit 2
fi

BUILD=build-fuzz
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZEM_SANITIZE=address,undefined -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DZEM_FUZZ=ON -DZEM_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "${FUZZ_JOBS:-4}" --target "$target"

runs="$BUILD/fuzz-runs/$target"
mkdir -p "$runs/corpus" "$runs/artifacts"
seeds=()
[ -d "tests/fuzz/corpus/$target" ] && seeds=("tests/fuzz/corpus/$target")

# LeakSanitizer stays on: a leak in the code under test is a finding too.
ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$BUILD/tests/fuzz/$target" -max_total_time="$seconds" -artifact_prefix="$runs/artifacts/" \
    "$@" "$runs/corpus" "${seeds[@]}"
