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
    local status=0
    nice "$build/fuzz_$stem" -max_len="$len" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2560 \
        -print_final_stats=1 "${seeds[@]}" >"$build/fuzz-logs/$stem.log" 2>&1 || status=$?
    local last execs
    last=$(grep -E '^#[0-9]+.*cov:' "$build/fuzz-logs/$stem.log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-logs/$stem.log" | tail -1)
    if [ "$status" -eq 0 ]; then
        echo "$stem: ${execs:-?} execs, ${last:-no coverage line}"
    else
        echo "$stem: FAILED (exit $status), see $build/fuzz-logs/$stem.log"
    fi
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
