#!/bin/sh
# Builds the serializer's fuzz target with libFuzzer, ASan and UBSan, seeds a
# corpus (our own streams, plus Mono-written ones when mcs and mono exist)
# and fuzzes for a bounded time.
# The built stage files of BUILD_DIR join the corpus.
#   tests/fuzz/run.sh [SECONDS] [WORK_DIR] [BUILD_DIR]   defaults: 120, /tmp/nrbf-fuzz, build/test
set -eu
SECONDS_TO_RUN=${1:-120}
WORK=${2:-/tmp/nrbf-fuzz}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${3:-$ROOT/build/test}
CXX=${CXX:-clang++}
FLAGS="-std=c++20 -g -O1 -fno-omit-frame-pointer -I$ROOT"
SOURCES="$ROOT/stagedata/nrbf/*.cpp $ROOT/tests/stagedata/nrbf/NrbfTestSupport.cpp"

mkdir -p "$WORK/corpus" "$WORK/findings"
# shellcheck disable=SC2086
$CXX $FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -o "$WORK/nrbf_fuzz" "$ROOT/tests/fuzz/nrbf_fuzz.cpp" $SOURCES
# shellcheck disable=SC2086
$CXX $FLAGS -o "$WORK/nrbf_seeds" "$ROOT/tests/fuzz/nrbf_seeds.cpp" $SOURCES
"$WORK/nrbf_seeds" "$WORK/corpus"
for f in "$BUILD"/data/StreamingAssets/*.tvp; do [ -f "$f" ] && cp "$f" "$WORK/corpus/"; done

if command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1; then
    mcs -nologo -out:"$WORK/NrbfPeer.exe" "$ROOT/tests/interop/peer/NrbfPeer.cs" >/dev/null
    for root in TovDataHandler_V3 TovDataHandler TovDataHandler_Save NrbfProbe; do
        mono "$WORK/NrbfPeer.exe" write "$WORK/corpus" "$root" 1 5
    done
    rm -f "$WORK/corpus"/*.txt
fi

"$WORK/nrbf_fuzz" "$WORK/corpus" -max_total_time="$SECONDS_TO_RUN" -max_len=65536 \
    -rss_limit_mb=2048 -malloc_limit_mb=64 -timeout=10 \
    -artifact_prefix="$WORK/findings/" -print_final_stats=1
