#!/usr/bin/env bash
# lh5pack IN OUT writes module data (size, stream, zero byte) and refuses what
# it cannot measure: tests/e2e/lh5pack.sh PATH_TO_LH5PACK
set -euo pipefail
lh5pack=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'abc' >"$work/abc"
"$lh5pack" "$work/abc" "$work/abc.mod"
expected=030000000003280844c91358026000 # size 3, the stream of "abc", the zero byte
actual=$(od -An -tx1 -v "$work/abc.mod" | tr -d ' \n')
[ "$actual" = "$expected" ] || { echo "abc: got $actual, want $expected"; exit 1; }

if echo data | "$lh5pack" /dev/stdin "$work/pipe.mod" 2>"$work/err"; then
    echo "a pipe was accepted"
    exit 1
fi
grep -q 'not a seekable file' "$work/err"

if "$lh5pack" "$work/missing" "$work/missing.mod" 2>"$work/err"; then
    echo "a missing input was accepted"
    exit 1
fi
grep -q 'cannot open' "$work/err"
echo ok
