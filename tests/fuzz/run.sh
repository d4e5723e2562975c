#!/bin/sh
# Fuzzes the libFuzzer targets (every NAME_fuzz.cpp the build knows, or the
# NAMEs given) for SECONDS each, built with clang, ASan and UBSan in a build
# folder of their own. The corpus grows in BUILD/fuzz/NAME/corpus from run
# to run; crashes land in BUILD/fuzz/NAME/findings.
#   tests/fuzz/run.sh [SECONDS] [NAME...]     e.g. tests/fuzz/run.sh 600 nrbf_fuzz
#   BUILD_DIR (default build/fuzz), JOBS (default: the number of cores)
set -eu
seconds=${1:-120}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build/fuzz}
jobs=${JOBS:-$(nproc)}
"$root/scripts/setup"
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DBLOOMLIGHT_SANITIZE=ON -DBLOOMLIGHT_FUZZ=ON -DBLOOMLIGHT_FUZZ_SECONDS="$seconds" \
    -DBLOOMLIGHT_DESKTOP=OFF -DBLOOMLIGHT_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

# Streams written by Mono's BinaryFormatter seed the serializer's target too.
if command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1; then
    corpus="$build/fuzz/nrbf_fuzz/corpus"
    mkdir -p "$corpus"
    mcs -nologo -out:"$build/fuzz/NrbfPeer.exe" "$root/tests/interop/peer/NrbfPeer.cs" >/dev/null
    for class in TovDataHandler_V3 TovDataHandler TovDataHandler_Save NrbfProbe; do
        mono "$build/fuzz/NrbfPeer.exe" write "$corpus" "$class" 1 5
    done
    rm -f "$corpus"/*.txt
fi

filter='^Fuzz\.'
[ $# -gt 0 ] && filter="^Fuzz\\.($(echo "$*" | tr ' ' '|'))\$"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
ctest -L fuzz -R "$filter" -V -j "$jobs"
