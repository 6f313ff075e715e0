#!/usr/bin/env bash
# Interoperability of vortatrm's Ymodem sender with an independent receiver:
# the board plays the monitor up to "yload", then bridges the line through its
# adapter to lrzsz's `rb -y` (see tools/board/rb_bridge.cpp for what the adapter
# does); rb must write a file equal to the burner, and the run must go on to a
# full flashing run on the board.
# usage: loader_rb_interop.sh VORTABOARD VORTATRM
BOARD=$1 LOADER=$2
. "$(dirname "$0")/loader_lib.sh"
command -v rb > /dev/null || { echo "rb (lrzsz) is not installed"; exit 1; }

make_file bur.bin 1000 # 7 full blocks and a part one: rb must cut the padding
make_file img.bin 200
mkdir "$work/rb"
run_board --rb rb -- "$LOADER" bur.bin img.bin

expect_status 0
expect_clean_end
expect_summary rb_status 0
cmp -s "$work/bur.bin" "$work/rb/bur.bin" || fail "rb's file differs from the burner"
expect_summary packets_taken 4
expect_image_received img.bin
expect_closing
((failures)) && { echo "--- rb log"; tr '\r' '\n' < "$work/out/rb.log" | tail -20; }
finish
