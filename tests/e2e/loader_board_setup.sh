#!/usr/bin/env bash
# vortaboard's own set-up and ending: the output directory is made (parents
# too) or refused before the rehearsal starts, and a SIGTERM to the board
# while its loader runs ends the loader first, with its closing steps, while
# the board still answers; the board then ends with the loader's status. With
# two boards, the loader's stop runs the closing steps on both.
# usage: loader_board_setup.sh VORTABOARD VORTATRM
BOARD=$1 LOADER=$2
. "$(dirname "$0")/loader_lib.sh"
e2e_deadline=90

make_file bur.bin 1000
make_file img.bin $((64 * 400))

# A directory that cannot be made: refused at once, the loader never started.
touch "$work/plain"
start=$SECONDS
(cd "$work" && "$BOARD" --out plain/records -- "$LOADER" bur.bin img.bin > refused.txt 2>&1)
status=$?
[ "$status" = 125 ] || fail "--out under a plain file: status $status"
grep -q '^vortaboard: cannot keep the records in plain/records: ' "$work/refused.txt" ||
    fail "--out under a plain file: $(cat "$work/refused.txt")"
grep -q 'Serial port' "$work/refused.txt" && fail "the loader ran with an unusable --out"
((SECONDS - start < 5)) || fail "the refusal took $((SECONDS - start)) s"

# A new directory and its parents are made; a paced run is stopped by a
# SIGTERM to the board during the image.
(cd "$work" && exec "$BOARD" --pace --out new/records --timeout 60 -- "$LOADER" bur.bin img.bin \
    > console.txt 2> stderr.txt) &
board_pid=$!
poll grep -qE '(R+\*){10}' "$work/console.txt" || fail "the image transfer never began"
kill -TERM "$board_pid"
wait "$board_pid"
status=$?
[ "$status" = 2 ] || fail "the board ended with $status after a SIGTERM, expected the loader's 2"
[ "$(tail -n 1 "$work/stderr.txt")" = "not flashed: interrupted (the monitor and the port were set back to 9600)" ] ||
    fail "the loader's last line: $(tail -n 1 "$work/stderr.txt")"
grep -q '^loader_status=2$' "$work/new/records/summary.txt" || fail "the board did not record the loader's end"
closing_sent() { tail -c 19 "$1" | cmp -s - <(printf 'speed   96  0  \n\r\n\r'); }
closing_sent "$work/new/records/transcript.bin" ||
    fail "the loader's last bytes at the board are not the 9600 sequence"

# Two boards: one stop request, the closing steps on each.
(cd "$work" && exec "$BOARD" --pace --out two --timeout 60 --boards 2 -- "$LOADER" bur.bin img.bin \
    > two.txt 2> two_stderr.txt) &
board_pid=$!
poll grep -qE '(R+\*){10}' "$work/two.txt" || fail "the image transfers never began"
kill -TERM "$board_pid"
wait "$board_pid"
status=$?
[ "$status" = 2 ] || fail "two boards ended with $status after a SIGTERM, expected 2"
[ "$(grep -c ': not flashed: interrupted (the monitor and the port were set back to 9600)$' "$work/two_stderr.txt")" = 2 ] ||
    fail "two boards' last lines: $(tail -n 2 "$work/two_stderr.txt")"
for k in 1 2; do
    closing_sent "$work/two/board$k/transcript.bin" || fail "board $k did not get the 9600 sequence last"
done
finish
