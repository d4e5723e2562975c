#!/bin/sh
# Builds the typed-records fuzz target (stage files of every format, the save
# file, the preferences text) with libFuzzer, ASan and UBSan, seeds it with
# the built stage files, a save and a preferences text, and fuzzes for a
# bounded time.
#   tests/fuzz/run_records.sh [SECONDS] [WORK_DIR] [BUILD_DIR]
#   defaults: 120, /tmp/records-fuzz, build/test
set -eu
SECONDS_TO_RUN=${1:-120}
WORK=${2:-/tmp/records-fuzz}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${3:-$ROOT/build/test}
CXX=${CXX:-clang++}
FLAGS="-std=c++20 -g -O1 -fno-omit-frame-pointer -I$ROOT"
SOURCES="$ROOT/stagedata/nrbf/*.cpp $ROOT/stagedata/StageRecords.cpp $ROOT/stagedata/SaveRecords.cpp
         $ROOT/progress/TovStageInfo.cpp $ROOT/platform/Preferences.cpp $ROOT/platform/Files.cpp
         $ROOT/tests/stagedata/nrbf/NrbfTestSupport.cpp"

mkdir -p "$WORK/corpus" "$WORK/findings"
# shellcheck disable=SC2086
$CXX $FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -o "$WORK/records_fuzz" "$ROOT/tests/fuzz/records_fuzz.cpp" $SOURCES
# shellcheck disable=SC2086
$CXX $FLAGS -o "$WORK/records_seeds" "$ROOT/tests/fuzz/records_seeds.cpp" $SOURCES
"$WORK/records_seeds" "$WORK/corpus"
for f in "$BUILD"/data/StreamingAssets/*.tvp; do [ -f "$f" ] && cp "$f" "$WORK/corpus/"; done

"$WORK/records_fuzz" "$WORK/corpus" -max_total_time="$SECONDS_TO_RUN" -max_len=65536 \
    -rss_limit_mb=2048 -malloc_limit_mb=64 -timeout=10 \
    -artifact_prefix="$WORK/findings/" -print_final_stats=1
