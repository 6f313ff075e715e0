#!/usr/bin/env bash
# A whole flashing run on a paced line: vortatrm against the simulated board.
# The board must receive the burner byte for byte (size from the header), the
# image padded with zeros to a multiple of 64, and the monitor commands in
# their order, byte for byte, each at the speed the monitor was at.
# usage: loader_whole_run.sh VORTABOARD VORTATRM
BOARD=$1 LOADER=$2
. "$(dirname "$0")/loader_lib.sh"

make_file bur.bin 1000   # 8 blocks, the last one partly padding
make_file img.bin 200    # 4 packets, the last one partly zeros
run_board --pace -- "$LOADER" bur.bin img.bin

expect_status 0
expect_clean_end
expect_summary burner_name bur.bin
expect_summary burner_size 1000
expect_summary header_layout_ok 1
expect_summary burner_padding_ok 1
expect_summary burner_blocks 8
expect_burner_received bur.bin
expect_summary packets_taken 4
expect_image_received img.bin
expect_monitor_bytes 'speed  38  0  \n\r\n\r\n\rdls\n\ryload 7c0:0\n\rg 7c0:0\n\rdb 7c0:0\n\rd\n\rspeed   96  0  \n\r\n\r'
printf '%s\n' "9600 speed  38  0  " "38400 dls" "38400 yload 7c0:0" "38400 g 7c0:0" \
    "38400 db 7c0:0" "38400 d" "38400 speed   96  0  " > "$work/expected_commands.txt"
cmp -s "$work/expected_commands.txt" "$work/out/commands.txt" ||
    fail "commands: $(cat "$work/out/commands.txt")"
# Only the tails of the two speed commands, sent at the old speed after the
# monitor had switched, arrive garbled.
expect_summary garbled_bytes 4
expect_closing
# While the loader holds the port, no other program gets it (root passes the
# exclusive open but not the lock). Wine opens a port without either.
case $(summary_value port_second_open) in
    "open refused" | locked) ;;
    shared) [ -n "${LOADER_UNDER_WINE:-}" ] || fail "a second program could open the loader's port" ;;
    *) fail "a second open of the loader's port: $(summary_value port_second_open)" ;;
esac
expect_console 'Serial port COM1 successfully reconfigured.\nPower up the target with the A23 jumper installed now\n'
expect_console 'Vorta ROM monitor 2.1'
# The progress marks of both transfers, between the monitor's echoes: the
# receiver's 'C' requests are drained and echoed; on the paced line a packet's
# ACK may come only in the second reply read, and a late poll may see the
# burner's ready byte twice.
marks=$'yload 7c0:0\n\rC\\*C\\*{8}EC\\*\r\n:g 7c0:0\n\r\x06+\n(R+\\*){4}E\r\n:db 7c0:0'
[[ "$console" =~ $marks ]] || fail "progress marks"
finish
