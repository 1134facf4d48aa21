#!/usr/bin/env bash
# Runs every fuzz target built in BUILD (default build-fuzz) for FUZZ_SECONDS each, FUZZ_JOBS at
# a time, then prints each target's executions and coverage. Each target's largest input is the
# "fuzz-max-len:" its source names (what the code under it reads, and a little over its cap);
# the seeds are fuzz/corpus/<target> and the large ones fuzz/seeds.py writes. What a run finds
# stays in BUILD/fuzz-corpus/<target> for the next run; logs are in BUILD/fuzz-logs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
# Fontconfig, loaded by the layout targets, may still hold its configuration at exit.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/../tests/backend/lsan.supp}
jobs=${FUZZ_JOBS:-1}

one() {
    local stem=$1
    local src=$here/$stem.cpp
    local len
    len=$(sed -n 's|^// fuzz-max-len: \([0-9]*\)$|\1|p' "$src" | head -1)
    [ -n "$len" ] || { echo "$stem: no fuzz-max-len in $src" >&2; return 1; }
    mkdir -p "$build/fuzz-corpus/$stem"
    local seeds=("$build/fuzz-corpus/$stem" "$build/fuzz-seeds/$stem")
    [ -d "$here/corpus/$stem" ] && seeds+=("$here/corpus/$stem")
    rm -f "$build/fuzz-logs/$stem"-*
    # Forked, so that one finding does not end the run: every crash, leak or slow input is kept
    # beside the log and counted.
    local status=0
    nice "$build/fuzz_$stem" -max_len="$len" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2560 \
        -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-logs/$stem-" "${seeds[@]}" >"$build/fuzz-logs/$stem.log" 2>&1 || status=$?
    local last found
    last=$(grep -E '^#[0-9]+' "$build/fuzz-logs/$stem.log" | grep 'cov:' | tail -1 |
        sed -E 's/^#([0-9]+):? .*cov: ([0-9]+) ft: ([0-9]+).*/\1 execs, cov: \2 ft: \3/')
    found=$(find "$build/fuzz-logs" -name "$stem-*" | wc -l)
    echo "$stem: ${last:-no coverage line}, $found findings, exit $status"
    return "$status"
}

if [ "${2:-}" = "--one" ]; then
    one "$3"
    exit
fi

mkdir -p "$build/fuzz-logs"
python3 "$here/seeds.py" "$build/fuzz-seeds"
targets=$(for f in "$here"/*.cpp; do s=$(basename "$f" .cpp); [ "$s" = replay_main ] || echo "$s"; done)
echo "$targets" | xargs -P "$jobs" -I{} "$0" "$build" --one {}
