#!/usr/bin/env bash
# Six `bioscfg logo` at once in one directory, as a make -j over several
# boards runs them, round after round: every run ends 0, every output's logo
# decodes (extract) to its own input byte for byte, and nothing but the
# outputs is left, in the directory or in the folder for temporary files.
# Usage: bioscfg_parallel.sh BIOSCFG MAKE_SAMPLE_IMAGE MAKE_SAMPLE_BMP [ROUNDS]
set -euo pipefail
BIOSCFG=$(realpath "$1") SAMPLE=$(realpath "$2") MAKE_BMP=$(realpath "$3")
rounds=${4:-30}
source "$(dirname "$0")/lib.sh"
unset BIOSEDIT_PRN
export TMPDIR=$scratch/tmp
mkdir -p "$TMPDIR" "$scratch/work" "$scratch/inputs"
cd "$scratch/work"
shopt -s nullglob dotglob # every name left in the directory, hidden ones too

"$SAMPLE" "$scratch/inputs/src.rom"
for i in 1 2 3 4 5 6; do # of several sizes, names that are not 8.3, one read-only
    "$MAKE_BMP" "$scratch/inputs/board-$i-logo.bmp" --width $((40 + 17 * i)) --height 40 --seed "$i"
done
chmod a-w "$scratch/inputs/board-6-logo.bmp"

for ((round = 1; round <= rounds; round++)); do
    pids=()
    for i in 1 2 3 4 5 6; do
        "$BIOSCFG" logo "$scratch/inputs/src.rom" "out-$i.rom" \
            "$scratch/inputs/board-$i-logo.bmp" 2> "$scratch/err-$i" &
        pids+=($!)
    done
    for i in 1 2 3 4 5 6; do
        status=0
        wait "${pids[$((i - 1))]}" || status=$?
        [ "$status" -eq 0 ] && [ ! -s "$scratch/err-$i" ] ||
            fail "round $round, run $i: status $status, $(cat "$scratch/err-$i")"
    done
    for f in *; do
        [[ "$f" == out-[1-6].rom ]] ||
            fail "round $round: left in the directory: $f"
    done
    left=$(ls -A "$TMPDIR")
    [ -z "$left" ] || fail "round $round: left in TMPDIR: $left"
    for i in 1 2 3 4 5 6; do
        "$BIOSCFG" extract logo "out-$i.rom" "$scratch/back.bmp" ||
            fail "round $round: out-$i.rom: extract: status $?"
        cmp -s "$scratch/back.bmp" "$scratch/inputs/board-$i-logo.bmp" ||
            fail "round $round: out-$i.rom: its logo is not board-$i-logo.bmp"
    done
    rm -f out-*.rom
    ((failures == 0)) || break
done
finish
