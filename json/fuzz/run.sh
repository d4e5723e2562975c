#!/bin/sh
# Fuzzes the JSON reader with libFuzzer, ASan and UBSan for a
# bounded time, from a corpus of stage JSON and a few odd documents.
#   json/fuzz/run.sh [SECONDS] [WORK_DIR]   defaults: 60, /tmp/stage-json-fuzz
set -eu
SECONDS_TO_RUN=${1:-60}
WORK=${2:-/tmp/stage-json-fuzz}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
CXX=${CXX:-clang++}
mkdir -p "$WORK/corpus" "$WORK/findings"
$CXX -std=c++20 -g -O1 -fno-omit-frame-pointer -I"$ROOT" \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -o "$WORK/json_fuzz" "$ROOT/json/fuzz/json_fuzz.cpp" \
    "$ROOT/json/Json.cpp" "$ROOT/json/FloatText.cpp"
for f in "$ROOT"/data/stages/src/*.json; do [ -f "$f" ] && cp "$f" "$WORK/corpus/"; done
printf '%s' '{"a": [1, -0, 1e-45, "\u00e9\ud83d\ude00", true, null, {}], "b": {"c": []}}' > "$WORK/corpus/odd.json"
printf '%s' '[[[[[[[[[[]]]]]]]]]]' > "$WORK/corpus/nested.json"
printf '%s' '{"size": [46340, 46340], "cells": [], "camera": {"PosX": 1e39, "RotW": 0, "OrthographicSize": -0}}' \
    > "$WORK/corpus/hostile-stage.json"
"$WORK/json_fuzz" "$WORK/corpus" -max_total_time="$SECONDS_TO_RUN" -max_len=4096 \
    -rss_limit_mb=2048 -timeout=10 -artifact_prefix="$WORK/findings/" -print_final_stats=1
