# shellcheck shell=bash
# Shared by the fuzzing scripts beside it, which set $root (the source tree)
# and `set -euo pipefail`:
#   fuzz_work_dir [DIR]          sets $work to DIR, or to a temporary directory
#                                removed at exit, with an empty $work/corpus
#   build_fuzzer NAME ARGS...    $work/NAME built with clang++ from ARGS
#                                (sources, extra flags) with libFuzzer, ASan and UBSan
#   run_fuzzer NAME SECONDS MAX_LEN
#                                runs $work/NAME on $work/corpus for SECONDS with
#                                inputs of up to MAX_LEN bytes; prints the run's
#                                statistics, and after a failure the log's tail
#                                and the fuzzer's exit status

fuzz_work_dir() {
    work=${1:-}
    if [ -z "$work" ]; then
        work=$(mktemp -d)
        trap 'rm -rf "$work"' EXIT
    fi
    mkdir -p "$work/corpus"
}

build_fuzzer() {
    local name=$1 root=${root:?set by the calling script}
    shift
    clang++ -std=c++20 -O2 -g -fsanitize=fuzzer,address,undefined -I"$root" "$@" -o "$work/$name"
}

run_fuzzer() {
    local status=0
    "$work/$1" -max_total_time="$2" -max_len="$3" -print_final_stats=1 \
        "$work/corpus" >"$work/log" 2>&1 || status=$?
    grep -E 'stat::number_of_executed_units|^Done' "$work/log" || true # none after an early crash
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$work/log"
        exit "$status"
    fi
}
