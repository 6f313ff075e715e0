#!/usr/bin/env bash
# Builds the key parser's libFuzzer target with clang++ (outside the main
# build) and runs it from the seed corpus beside this script, which holds the
# inputs that once went wrong (a digit run that overflowed the key number).
#   tools/fuzz/key_parser_fuzz.sh SECONDS [WORK_DIR]
# WORK_DIR keeps the binary and the grown corpus; a temporary one is used without it.
set -euo pipefail
seconds=${1:?usage: key_parser_fuzz.sh SECONDS [WORK_DIR]}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=${2:-}
if [ -z "$work" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/corpus"
cp "$root"/tools/fuzz/key_parser_corpus/* "$work/corpus/"
# Undefined behaviour must stop the run, not only be reported.
clang++ -std=c++20 -O2 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/tools/fuzz/key_parser_fuzz.cpp" "$root/kit/key_parser.cpp" \
    "$root/kit/scan_codes.cpp" -o "$work/key_parser_fuzz"
status=0
"$work/key_parser_fuzz" -max_total_time="$seconds" -max_len=256 -print_final_stats=1 \
    "$work/corpus" >"$work/log" 2>&1 || status=$?
grep -E 'stat::number_of_executed_units|^Done' "$work/log"
if [ "$status" -ne 0 ]; then
    tail -n 60 "$work/log"
    exit "$status"
fi
