#!/usr/bin/env bash
# vortatrm flashing three boards at once on an 80x25 terminal (a tmux pane):
# one power-up prompt for all, a live table redrawn in place (one row per
# board: port, phase, packets, NAKs, time left) while the boards run, then the
# result table; none of the boards' own output on the pane, no line wider
# than 80 columns.
# usage: loader_station_terminal.sh VORTABOARD VORTATRM
BOARD=$1 LOADER=$2
. "$(dirname "$0")/loader_lib.sh"
e2e_deadline=90

show_failure_context() {
    echo "--- pane"; screen
    echo "--- raw"; cat -v "$work/raw.bin" | tail -20
}

make_file bur.bin 1000
make_file img.bin $((64 * 600)) # paced: the image stage lasts about 10 s
open_pane station 80 25 "$work" \
    "'$BOARD' --pace --out out --timeout 80 --boards 3 --board '3:--packet 3:hangup' -- '$LOADER' bur.bin img.bin 2> stderr.txt; echo \"station status \$?\"; exec cat"
tm pipe-pane -t station "cat > '$work/raw.bin'"

# While the boards take the image: the prompt, the heading, a row per board.
wait_for "image "
[ "$(screen | grep -c 'Power up the')" = 1 ] || fail "the power-up prompt is not shown once"
expect_line "Power up the targets with the A23 jumper installed now"
screen | grep -qE '^port +phase +packets +NAKs +left$' || fail "no heading of the live table"
[ "$(screen | grep -cE '^/dev/pts/[0-9]+ +(image|burner|closing) ')" -ge 2 ] ||
    fail "the live table lacks the boards' rows"
image_row() { screen | grep -qE '^/dev/pts/[0-9]+ +image +[1-9][0-9]*/600 +0 +[0-9]+:[0-9]{2}$'; }
poll image_row || fail "no board's row with its packets and the time left"
on_screen "Serial port" && fail "a board's own output is on the pane"

wait_for "station status 2"
[ "$(screen | grep -cE '^/dev/pts/[0-9]+ +flashed +600/600 +0 +-$')" = 2 ] || fail "the table's last rows"
screen | grep -qE '^/dev/pts/[0-9]+ +not flashed +2/600 ' || fail "the hung-up board's last row"
[ "$(screen | grep -cE '^/dev/pts/[0-9]+ +flashed +600 +0 +[0-9]+:[0-9]{2}$')" = 2 ] ||
    fail "the result table's flashed rows"
screen | grep -qE '^/dev/pts/[0-9]+ +the line failed at packet 3 ' || fail "the result table's failed row"
[ "$(screen | grep -c '^port ')" = 2 ] || fail "the live table was not redrawn in place"
perl -pe 's/\e\[[0-9]*[AK]//g; s/\r//g' "$work/raw.bin" | awk 'length > 80 { exit 1 }' ||
    fail "a line wider than 80 columns"
finish
