#!/usr/bin/env bash
# The README's CI example with the real binaries: a board's minimal profile
# (list --changed-from the vendor's image) applied to the vendor's image gives
# the board's image byte for byte, check passes on both, and check on a
# damaged image fails with status 7 and its problem line on standard output.
# Usage: bioscfg_ci.sh BIOSCFG MAKE_SAMPLE_IMAGE
set -euo pipefail
BIOSCFG=$(realpath "$1")
SAMPLE=$(realpath "$2")
source "$(dirname "$0")/lib.sh"
cd "$scratch"

"$SAMPLE" vendor.rom
"$BIOSCFG" set vendor.rom board.rom numlock=Off serial_b=Disabled io_window.2.base=2E8

"$BIOSCFG" list board.rom --changed-from vendor.rom > board.profile
[ "$(wc -l < board.profile)" = 3 ] || fail "the profile is not three lines: $(cat board.profile)"
"$BIOSCFG" check vendor.rom > vendor.check || fail "check vendor.rom: status $?"
"$BIOSCFG" apply vendor.rom rebuilt.rom board.profile
cmp board.rom rebuilt.rom >&2 || fail "the profile applied to vendor.rom is not board.rom"
"$BIOSCFG" check board.rom > board.check 2> check.err || fail "check board.rom: status $?"
[ ! -s check.err ] || fail "check wrote to standard error: $(cat check.err)"
grep -q $'^logo\tok\texact -lh5-, .*, made by this builder$' board.check ||
    fail "check board.rom: $(cat board.check)"

status=0
"$BIOSCFG" diff vendor.rom board.rom --json > diff.json || status=$?
[ "$status" = 1 ] || fail "diff --json: status $status, expected 1"
[ "$(grep -c '"key": ' diff.json)" = 3 ] || fail "diff --json: $(cat diff.json)"

cp board.rom bad.rom # the video's mark gone
printf '\x00' | dd of=bad.rom bs=1 seek=$((0xB000 + 3)) conv=notrunc status=none
status=0
"$BIOSCFG" check bad.rom > bad.check || status=$?
[ "$status" = 7 ] || fail "check bad.rom: status $status, expected 7"
if [ "$(grep -c $'\tproblem\t' bad.check)" != 1 ] ||
    ! grep -q $'^video\tproblem\tthe header does not begin 00 00 FC FF' bad.check; then
    fail "check bad.rom: $(cat bad.check)"
fi
finish
