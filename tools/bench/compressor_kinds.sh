#!/usr/bin/env bash
# Where the compressor's time goes: lh5pack against gzip -6 on each kind of
# data the benchmark corpus mixes, whole processes, best of RUNS wall-clock
# times taken in turn.
#   tools/bench/compressor_kinds.sh [BUILD_DIR] [MEGABYTES] [RUNS]
# BUILD_DIR defaults to build/ (needs build/bin/lh5pack and compressor_corpus).
set -euo pipefail
build=${1:-build}
megabytes=${2:-3}
runs=${3:-5}
lh5pack=$build/bin/lh5pack
corpus_maker=$build/bin/compressor_corpus
for tool in "$lh5pack" "$corpus_maker" gzip; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# milliseconds CMD...: wall-clock time of one run of CMD, in milliseconds.
milliseconds() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null
    awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.1f", (e - s) * 1000 }'
}
smaller() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b) ? a : b }'; }

printf '%d MB of each kind; best of %d runs, wall clock in ms\n' "$megabytes" "$runs"
printf '%-10s %10s %10s %8s\n' kind lh5pack "gzip -6" ratio
for kind in prose source records picture code padding noise; do
    "$corpus_maker" "$work/in" "$megabytes" "$kind"
    ours=999999
    theirs=999999
    for _ in $(seq "$runs"); do
        ours=$(smaller "$(milliseconds "$lh5pack" "$work/in" "$work/out.mod")" "$ours")
        theirs=$(smaller "$(milliseconds gzip -6 -c "$work/in")" "$theirs")
    done
    awk -v k="$kind" -v o="$ours" -v g="$theirs" 'BEGIN { printf "%-10s %10.1f %10.1f %8.2f\n", k, o, g, o / g }'
done
