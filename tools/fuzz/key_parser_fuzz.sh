#!/usr/bin/env bash
# Builds the key parser's libFuzzer target with clang++ (outside the main
# build) and runs it from the seed corpus beside this script, which holds the
# inputs that once went wrong (a digit run that overflowed the key number).
#   tools/fuzz/key_parser_fuzz.sh SECONDS [WORK_DIR]
# WORK_DIR keeps the binary and the grown corpus; a temporary one is used without it.
set -euo pipefail
seconds=${1:?usage: key_parser_fuzz.sh SECONDS [WORK_DIR]}
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/fuzz/libfuzzer.sh"
fuzz_work_dir "${2:-}"
cp "$root"/tools/fuzz/key_parser_corpus/* "$work/corpus/"
# Undefined behaviour must stop the run, not only be reported.
build_fuzzer key_parser_fuzz -fno-sanitize-recover=all "$root/tools/fuzz/key_parser_fuzz.cpp" \
    "$root/kit/screen/terminal/key_parser.cpp" "$root/kit/screen/scan_codes.cpp"
run_fuzzer key_parser_fuzz "$seconds" 256
