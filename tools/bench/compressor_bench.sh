#!/usr/bin/env bash
# Compressor benchmark: lh5pack against gzip -6 and jlha (-lh5-) on a synthetic
# mixed corpus, whole processes, best of RUNS wall-clock times, and peak memory.
#   tools/bench/compressor_bench.sh [BUILD_DIR] [MEGABYTES | FILE] [RUNS]
# BUILD_DIR defaults to build/ (needs build/bin/lh5pack and compressor_corpus).
# A FILE in place of the size is taken as the corpus instead.
set -euo pipefail
build=${1:-build}
size_or_file=${2:-11}
runs=${3:-5}
lh5pack=$build/bin/lh5pack
corpus_maker=$build/bin/compressor_corpus
for tool in "$lh5pack" "$corpus_maker" gzip jlha /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -f "$size_or_file" ]; then
    cp "$size_or_file" "$work/corpus"
else
    "$corpus_maker" "$work/corpus" "$size_or_file"
fi
: >"$work/empty"
size=$(stat -c %s "$work/corpus")

# run_once NAME CMD...: runs CMD under /usr/bin/time and keeps NAME's fastest
# wall-clock time (with that run's peak RSS) in best_NAME / rss_NAME.
declare -A best rss
run_once() {
    local name=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1
    local t m
    read -r t m <"$work/time"
    if [ -z "${best[$name]:-}" ] || awk -v a="$t" -v b="${best[$name]}" 'BEGIN { exit !(a < b) }'; then
        best[$name]=$t
        rss[$name]=$m
    fi
}

cp "$work/corpus" "$work/in"
# Rounds take each tool in turn, so that a busy moment of the machine
# does not fall on one tool alone.
for _ in $(seq "$runs"); do
    run_once ours "$lh5pack" "$work/corpus" "$work/out.mod"
    run_once empty "$lh5pack" "$work/empty" "$work/empty.mod"
    run_once gzip sh -c 'gzip -6 -c "$1" >"$2"' sh "$work/corpus" "$work/out.gz"
    # a fresh archive each time, so that jlha never updates an old one
    run_once jlha sh -c 'cd "$1" && rm -f j.lzh && jlha ao5q j.lzh in' sh "$work"
done

if [ -f "$size_or_file" ]; then
    printf 'corpus: %s, %d bytes; best of %d runs, wall clock\n' "$size_or_file" "$size" "$runs"
else
    printf 'corpus: %d bytes of mixed text and binary; best of %d runs, wall clock\n' "$size" "$runs"
fi
printf '%-12s %8s %12s %14s\n' tool seconds "max RSS kB" "output bytes"
printf '%-12s %8s %12s %14s\n' lh5pack "${best[ours]}" "${rss[ours]}" "$(stat -c %s "$work/out.mod")"
printf '%-12s %8s %12s %14s\n' "gzip -6" "${best[gzip]}" "${rss[gzip]}" "$(stat -c %s "$work/out.gz")"
printf '%-12s %8s %12s %14s\n' "jlha -lh5-" "${best[jlha]}" "${rss[jlha]}" "$(stat -c %s "$work/j.lzh")"
printf 'lh5pack on an empty file: max RSS %s kB; the corpus run peaks %d kB above it\n' \
    "${rss[empty]}" "$((rss[ours] - rss[empty]))"
awk -v o="${best[ours]}" -v g="${best[gzip]}" -v j="${best[jlha]}" 'BEGIN {
    printf "lh5pack / gzip -6 = %.2f (goal <= 1); jlha / lh5pack = %.2f (goal >= 2)\n", o / g, j / o }'
