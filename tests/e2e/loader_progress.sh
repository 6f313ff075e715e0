#!/usr/bin/env bash
# vortatrm's progress on a terminal: two paced runs of the same files at once,
# one on a tmux pane (its raw output recorded by pipe-pane), one through a
# pipe. On the pane every line of 64 image marks is followed by a line of its
# own with the packets taken, the share done and an estimate, no line wider
# than 80 columns, and the last line stands on a line of its own; through the
# pipe the console stream carries no decoration, and it is the pane's stream
# byte for byte once the decoration and the last line are taken out.
# usage: loader_progress.sh VORTABOARD VORTATRM
BOARD=$1 LOADER=$2
. "$(dirname "$0")/loader_lib.sh"
e2e_deadline=150 # a paced run takes about 13 s; the board's own limit is 150 s

show_failure_context() {
    echo "--- pane"; tail -20 "$work/screen.txt"
    echo "--- pipe"; cat -v "$work/pipe.bin" | tail -20
}

make_file bur.bin 1000
make_file img.bin $((200 * 64)) # 200 packets, 600 marks or so
mkdir "$work/pty" "$work/pipe"

open_pane progress 120 50 "$work" \
    "until [ -e go ]; do sleep 0.02; done; '$BOARD' --pace --out pty --timeout 150 -- '$LOADER' bur.bin img.bin; echo \"loader status \$?\"; exec cat"
tm pipe-pane -t progress "cat > '$work/pty_raw.bin'"
touch "$work/go"
(cd "$work" && "$BOARD" --pace --out pipe --timeout 150 -- "$LOADER" bur.bin img.bin 2> pipe_stderr.txt |
    cat > pipe.bin
    echo "${PIPESTATUS[0]}" > pipe_status) &
pipe_run=$!

wait_for "loader status 0"
wait "$pipe_run"
[ "$(cat "$work/pipe_status")" = 0 ] || fail "the run through the pipe ended with $(cat "$work/pipe_status")"

# The terminal turns each "\n" into "\r\n"; undone, the pane's bytes are the
# loader's (and the board's) output as written.
perl -0777 -pe 's/\r\n/\n/g' "$work/pty_raw.bin" > "$work/pty.bin"

# The pane shows what a user sees: decorated lines, the last line apart.
screen > "$work/screen.txt"
grep -qE '^[R*]{64}$' "$work/screen.txt" && grep -qE '^  [0-9]+/200 packets, [0-9]+%, [0-9]+:[0-9]{2} left$' "$work/screen.txt" ||
    fail "no line of marks and count on the pane"
awk 'length > 80 { exit 1 }' "$work/pty.bin" || fail "a line wider than 80 columns"
grep -qE '^flashed img\.bin: 200 packets in [0-9]+:[0-9]{2}$' "$work/screen.txt" ||
    fail "the last line does not stand on a line of its own"

# Every count line follows exactly 64 marks and counts the '*' marks before it,
# with the share they are of the 200;
# the estimates come down over the transfer. (From one line to the next an
# estimate in whole seconds may grow when a loaded machine holds either side
# up for half a second, so only the last is held against the first.)
perl -0777 -ne '
    my ($section) = /\x06+\n((?:[R*]|\n  \d+\/200 packets, \d+%, \d+:\d\d left\n)+)E/ or die "no image section\n";
    my ($stars, $lines, $first_left, $last_left) = (0, 0, -1, -1);
    while ($section =~ /\G([R*]*?)(\n  (\d+)\/200 packets, (\d+)%, (\d+):(\d\d) left\n|$)/gc) {
        my ($marks, $line, $count, $share, $left) = ($1, $2, $3, $4, $5 * 60 + $6);
        $stars += ($marks =~ tr/*//);
        last if $line eq "";
        ++$lines;
        length($marks) == 64 or die "a decorated line of " . length($marks) . " marks\n";
        $count == $stars or die "line $lines says $count packets after $stars\n";
        $share == int($count * 100 / 200) or die "line $lines says $share% of 200 for $count\n";
        $first_left = $left if $first_left < 0;
        $last_left = $left;
    }
    $stars == 200 or die "$stars packets marked\n";
    $lines >= 6 or die "only $lines decorated lines\n";
    $last_left < $first_left or die "the estimate went from $first_left s to $last_left s\n";
' "$work/pty.bin" 2> "$work/decoration_check.txt" || fail "decoration: $(cat "$work/decoration_check.txt")"

# Through the pipe: the marks alone, and the last line only on standard error.
grep -q ' packets' "$work/pipe.bin" && fail "the stream through the pipe carries decoration"
grep -q 'flashed' "$work/pipe.bin" && fail "the last line went to standard output"
tail -n 1 "$work/pipe_stderr.txt" | grep -qE '^flashed img\.bin: 200 packets in [0-9]+:[0-9]{2}$' ||
    fail "standard error of the pipe run ends \"$(tail -n 1 "$work/pipe_stderr.txt")\""
perl -0777 -ne '/\x06+\n(R+\*){200}E\r\n:db / or exit 1' "$work/pipe.bin" ||
    fail "the image section through the pipe is not 200 times R..* and E"

# The pane's stream without the warning (the image holds no settings block),
# the decoration, the line end before the last
# line, the last line and the shell's status line: the pipe's stream. A reply
# may come in a later read on one run than on the other (one "R" more), so runs
# of "R" are compared as one.
perl -0777 -pe 's/^warning: the image img\.bin holds no settings block.*\n//; s/\n  \d+\/200 packets, \d+%, \d+:\d\d left\n//g; s/\n?flashed img\.bin: 200 packets in \d+:\d\d\n(loader status 0\n)?$//' \
    "$work/pty.bin" > "$work/pty_undecorated.bin"
fold_replies() { perl -0777 -pe 's/R+\*/R*/g' "$1"; }
if cmp -s "$work/pty_undecorated.bin" "$work/pipe.bin"; then
    echo "the pipe's stream is the pane's without its decoration, byte for byte"
elif cmp -s <(fold_replies "$work/pty_undecorated.bin") <(fold_replies "$work/pipe.bin"); then
    echo "the pipe's stream is the pane's without its decoration, but for the reads before an ACK"
else
    fail "the pipe's stream is not the pane's without its decoration"
fi
finish
