#!/usr/bin/env bash
# Builds the compressor's libFuzzer target with clang++ (outside the main
# build) and runs it: compress -> liblhasa decode -> compare.
#   tools/fuzz/compressor_fuzz.sh SECONDS [WORK_DIR]
# WORK_DIR keeps the binary and the corpus; a temporary one is used without it.
set -euo pipefail
seconds=${1:?usage: compressor_fuzz.sh SECONDS [WORK_DIR]}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=${2:-}
if [ -z "$work" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/corpus"
sources=("$root"/modules/compressor*.cpp)
sources=("${sources[@]/*_test.cpp/}")
clang++ -std=c++20 -O2 -g -fsanitize=fuzzer,address,undefined -I"$root" \
    $(pkg-config --cflags liblhasa) "$root/tools/fuzz/compressor_fuzz.cpp" ${sources[@]} \
    $(pkg-config --libs liblhasa) -o "$work/compressor_fuzz"
# Seeds: the shapes the round-trip tests care about.
printf 'A' >"$work/corpus/one"
printf 'aaaa' >"$work/corpus/run"
head -c 9000 "$root/modules/compressor_match_finder.cpp" >"$work/corpus/text"
status=0
"$work/compressor_fuzz" -max_total_time="$seconds" -max_len=40000 -print_final_stats=1 \
    "$work/corpus" >"$work/log" 2>&1 || status=$?
grep -E 'stat::number_of_executed_units|^Done' "$work/log"
if [ "$status" -ne 0 ]; then
    tail -n 60 "$work/log"
    exit "$status"
fi
