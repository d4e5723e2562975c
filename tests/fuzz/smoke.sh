#!/bin/sh
# Runs one libFuzzer target for a bounded time on its seed corpus: ctest's
# Fuzz.* tests (a few seconds each) and tests/fuzz/run.sh (longer).
#   smoke.sh FUZZER SEEDS WORK_DIR SECONDS [SEED_FOLDER...]
# SEEDS is a program that writes seed files into the folder it is given, or
# "-"; the files of each SEED_FOLDER join the corpus. New inputs the fuzzer
# finds stay in WORK_DIR/corpus, crashes go to WORK_DIR/findings.
set -eu
fuzzer=$1
seeds=$2
work=$3
seconds=$4
shift 4
mkdir -p "$work/corpus" "$work/findings"
[ "$seeds" = - ] || "$seeds" "$work/corpus"
for folder in "$@"; do
    for file in "$folder"/*; do
        [ -f "$file" ] && cp "$file" "$work/corpus/"
    done
done
if [ -z "$(ls -A "$work/corpus")" ]; then
    echo "smoke.sh: no seeds for $fuzzer" >&2
    exit 1
fi
# A small input may not ask for much memory: the readers check sizes first.
exec "$fuzzer" "$work/corpus" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -malloc_limit_mb=64 -artifact_prefix="$work/findings/" -print_final_stats=1
