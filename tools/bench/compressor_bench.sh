#!/usr/bin/env bash
# Compressor benchmark: lh5pack against gzip -6 and jlha (-lh5-) on a synthetic
# mixed corpus, whole processes, best of RUNS wall-clock times, and peak memory.
#   tools/bench/compressor_bench.sh [BUILD_DIR] [MEGABYTES] [RUNS]
# BUILD_DIR defaults to build/ (needs build/bin/lh5pack and compressor_corpus).
set -euo pipefail
build=${1:-build}
megabytes=${2:-11}
runs=${3:-5}
lh5pack=$build/bin/lh5pack
corpus_maker=$build/bin/compressor_corpus
for tool in "$lh5pack" "$corpus_maker" gzip jlha /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$corpus_maker" "$work/corpus" "$megabytes"
: >"$work/empty"
size=$(stat -c %s "$work/corpus")

# best_of CMD...: prints "seconds maxrss_kb" of the fastest of $runs runs.
best_of() {
    local best="" rss=""
    for _ in $(seq "$runs"); do
        /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1
        read -r t m <"$work/time"
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$t
            rss=$m
        fi
    done
    echo "$best $rss"
}

ours() { best_of "$lh5pack" "$1" "$work/out.mod"; }
gzip6() { best_of sh -c 'gzip -6 -c "$1" >"$2"' sh "$1" "$work/out.gz"; }
jlha5() { # a fresh archive each time, so jlha never updates an old one
    cp "$1" "$work/in"
    best_of sh -c 'cd "$1" && rm -f j.lzh && jlha ao5q j.lzh in' sh "$work"
}

printf 'corpus: %d bytes of mixed text and binary, best of %d runs\n' "$size" "$runs"
printf '%-14s %10s %12s %14s\n' tool seconds "max RSS kB" "output bytes"
read -r t m < <(ours "$work/corpus")
printf '%-14s %10s %12s %14s\n' lh5pack "$t" "$m" "$(stat -c %s "$work/out.mod")"
read -r t0 m0 < <(ours "$work/empty")
read -r tg mg < <(gzip6 "$work/corpus")
printf '%-14s %10s %12s %14s\n' "gzip -6" "$tg" "$mg" "$(stat -c %s "$work/out.gz")"
read -r tj mj < <(jlha5 "$work/corpus")
printf '%-14s %10s %12s %14s\n' "jlha -lh5-" "$tj" "$mj" "$(stat -c %s "$work/j.lzh")"
printf 'lh5pack on an empty file: %s s, max RSS %s kB (corpus run peaks %d kB above it)\n' \
    "$t0" "$m0" "$((m - m0))"
awk -v o="$t" -v g="$tg" -v j="$tj" 'BEGIN {
    printf "lh5pack / gzip -6 = %.2f (goal <= 1), jlha / lh5pack = %.2f (goal >= 2)\n", o / g, j / o }'
