#!/usr/bin/env bash
# Builds the module data decoder's libFuzzer target with clang++ (outside the
# main build) and runs it: decode any bytes; what is exact, liblhasa decodes
# the same.
#   tools/fuzz/decoder_fuzz.sh SECONDS [WORK_DIR]
# WORK_DIR keeps the binary and the corpus; a temporary one is used without it.
set -euo pipefail
seconds=${1:?usage: decoder_fuzz.sh SECONDS [WORK_DIR]}
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/fuzz/libfuzzer.sh"
fuzz_work_dir "${2:-}"
# The tests' liblhasa decoder comes with their compressor helpers, which need
# the compressor and the state that keeps its stop.
sources=("$root/modules/decoder.cpp" "$root/modules/decoder_tables.cpp" "$root/modules/state.cpp"
    "$root/modules/compressor_peer_posix_test.cpp")
for source in "$root"/modules/compressor*.cpp; do
    [[ $source == *_test.cpp ]] || sources+=("$source")
done
read -ra lhasa_cflags < <(pkg-config --cflags liblhasa)
read -ra lhasa_libs < <(pkg-config --libs liblhasa)
build_fuzzer decoder_fuzz "${lhasa_cflags[@]}" "$root/tools/fuzz/decoder_fuzz.cpp" \
    "${sources[@]}" "${lhasa_libs[@]}"
# Seeds: module data of the compressor, one-symbol tables and real trees.
printf '\x01\0\0\0\0\x01\0\0\x04\x10\0\0' >"$work/corpus/one"
printf '\x04\0\0\0\0\x02\x20\x04\x30\x11\x36\x45\x40\x10\0' >"$work/corpus/match"
printf '\x03\0\0\0\0\x03\x28\x08\x44\xc9\x13\x58\x02\x60\0' >"$work/corpus/literals"
run_fuzzer decoder_fuzz "$seconds" 4096
