#!/usr/bin/env bash
# Builds the compressor's libFuzzer target with clang++ (outside the main
# build) and runs it: compress -> liblhasa decode -> compare.
#   tools/fuzz/compressor_fuzz.sh SECONDS [WORK_DIR]
# WORK_DIR keeps the binary and the corpus; a temporary one is used without it.
set -euo pipefail
seconds=${1:?usage: compressor_fuzz.sh SECONDS [WORK_DIR]}
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/fuzz/libfuzzer.sh"
fuzz_work_dir "${2:-}"
sources=()
for source in "$root"/modules/compressor*.cpp; do
    [[ $source == *_test.cpp ]] || sources+=("$source")
done
# The compressor's stop is kept in the module builder's state; the liblhasa
# decoder and the memory streams are the tests' own.
sources+=("$root/modules/state.cpp" "$root/modules/compressor_peer_posix_test.cpp")
read -ra lhasa_cflags < <(pkg-config --cflags liblhasa)
read -ra lhasa_libs < <(pkg-config --libs liblhasa)
build_fuzzer compressor_fuzz "${lhasa_cflags[@]}" "$root/tools/fuzz/compressor_fuzz.cpp" \
    "${sources[@]}" "${lhasa_libs[@]}"
# Seeds: the shapes the round-trip tests care about.
printf 'A' >"$work/corpus/one"
printf 'aaaa' >"$work/corpus/run"
head -c 9000 "$root/modules/compressor_match_finder.cpp" >"$work/corpus/text"
run_fuzzer compressor_fuzz "$seconds" 40000
