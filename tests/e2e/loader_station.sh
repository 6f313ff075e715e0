#!/usr/bin/env bash
# vortatrm flashing four boards at once through a pipe, against four simulated
# boards: one good, one that NAKs packets, one that never signs on, one that
# hangs up at packet 3. The first two get the files byte for byte, the other
# two fail with their reasons, the run ends with status 2 and takes about as
# long as its slowest board, not the sum of the four. Every line of the
# boards' output begins with its port; the result table and the per-board
# last lines follow; the report agrees with each board's own record.
# usage: loader_station.sh VORTABOARD VORTATRM
BOARD=$1 LOADER=$2
. "$(dirname "$0")/loader_lib.sh"
e2e_deadline=120 # the silent board takes the loader's 30 s sign-on wait

show_failure_context() {
    echo "--- console"; tail -20 "$work/console.txt"
    echo "--- stderr"; tail -20 "$work/stderr.txt"
    echo "--- report"; cat "$work/run.json"
}

make_file bur.bin 1000
make_file img.bin $((64 * 300))
# The image holds no settings block: flashed, with a warning.
run_board --boards 4 --board '2:--packet 2:nak*2 --packet 5:nak' --board '3:--no-signon' \
    --board '4:--packet 3:hangup' -- "$LOADER" --report run.json bur.bin img.bin

expect_status 2
expect_clean_end
# The boards' lines, in the order of the boards, from the result table.
mapfile -t table < <(grep -E '^/dev/pts/[0-9]+ ' "$work/console.txt")
[ "${#table[@]}" = 4 ] || fail "the result table has ${#table[@]} rows"
for k in 1 2 3 4; do port[k]=${table[k - 1]%% *}; done

# Byte for byte on the first two boards.
for k in 1 2; do
    cmp -s "$work/bur.bin" "$work/out/board$k/burner.bin" || fail "board $k: burner.bin differs"
    cmp -s "$work/img.bin" "$work/out/board$k/image.bin" || fail "board $k: image.bin differs"
done
[ "$(sed -n 's/^packet_naks=//p' "$work/out/board2/summary.txt")" = 3 ] || fail "board 2 did not NAK 3 packets"
[ ! -e "$work/out/board3/image.bin" ] || fail "board 3 received an image"

# Through a pipe: each board's lines after its port; then the table.
grep -vE '^(/dev/pts/[0-9]+: |/dev/pts/[0-9]+ +|port +result +packets +NAKs +time$)' "$work/console.txt" |
    grep -q . && fail "lines without their port: $(grep -vE '^/dev/pts/' "$work/console.txt" | head -3)"
for k in 1 2 3 4; do
    grep -q "^${port[k]}: Serial port ${port[k]} successfully reconfigured.$" "$work/console.txt" ||
        fail "board $k's output does not begin with its port"
done
grep -qE "^${port[1]} +flashed +300 +0 +[0-9]+:[0-9]{2}$" "$work/console.txt" || fail "result row 1: ${table[0]}"
grep -qE "^${port[2]} +flashed +300 +3 " "$work/console.txt" || fail "result row 2: ${table[1]}"
grep -qE "^${port[3]} +no sign-on from the target's monitor +0 +0 " "$work/console.txt" ||
    fail "result row 3: ${table[2]}"
grep -qE "^${port[4]} +the line failed at packet 3 " "$work/console.txt" || fail "result row 4: ${table[3]}"

# Standard error: the warning, then one last line per board, in their order.
grep -q "^warning: the image img.bin holds no settings block" "$work/stderr.txt" ||
    fail "no warning for an image without a settings block"
tail -n 4 "$work/stderr.txt" > "$work/last_lines.txt"
printf '%s\n' "${port[1]}: flashed img.bin: 300 packets in *" "${port[2]}: flashed img.bin: 300 packets in *" \
    "${port[3]}: not flashed: no sign-on from the target's monitor" \
    "${port[4]}: not flashed: the line failed at packet 3 *" > "$work/expected_last_lines.txt"
paste -d '\n' "$work/expected_last_lines.txt" "$work/last_lines.txt" | while read -r pattern && read -r line; do
    # shellcheck disable=SC2053 # the expected lines are patterns
    [[ $line == $pattern ]] || { echo "last line \"$line\", expected \"$pattern\""; exit 1; }
done || fail "the boards' last lines"

# The report against each board's own record, and the run's length against
# the boards' (the sum would be twice the slowest at least).
[ -s "$work/run.json" ] || fail "no report"
ls "$work"/run.json.part-* >/dev/null 2>&1 && fail "the report's temporary file was left"
(cd "$work" && perl -MJSON::PP -e '
    local $/;
    open my $f, "<", "run.json" or die "run.json: $!\n";
    my $r = decode_json(<$f>);
    my ($ports, $elapsed) = (shift, shift);
    my @ports = split / /, $ports;
    sub board { my ($k, $key) = @_; open my $s, "<", "out/board$k/summary.txt" or return "";
                local $/ = "\n"; while (<$s>) { return $1 if /^\Q$key\E=(.*)$/ } return "" }
    sub sha { my $out = `sha256sum $_[0]`; return (split / /, $out)[0] }
    $r->{burner}{name} eq "bur.bin" && $r->{burner}{size} == 1000 && $r->{burner}{sha256} eq sha("bur.bin")
        or die "burner facts\n";
    $r->{image}{name} eq "img.bin" && $r->{image}{size} == 19200 && $r->{image}{sha256} eq sha("img.bin")
        or die "image facts\n";
    $r->{exit_status} == 2 or die "exit_status $r->{exit_status}\n";
    my @runs = @{$r->{runs}};
    @runs == 4 or die scalar(@runs) . " runs\n";
    my @status = (0, 0, 1, 2);
    my $sum = 0;
    for my $k (1 .. 4) {
        my $run = $runs[$k - 1];
        $sum += $run->{seconds};
        $run->{port} eq $ports[$k - 1] or die "run $k is $run->{port}\n";
        $run->{exit_status} == $status[$k - 1] or die "run $k: exit_status $run->{exit_status}\n";
        ($run->{flashed} ? 1 : 0) == ($k <= 2 ? 1 : 0) or die "run $k: flashed\n";
        my $taken = board($k, "packets_taken") || 0;
        $run->{packets}{image} == $taken or die "run $k: $run->{packets}{image} packets, the board took $taken\n";
        $run->{naks}{image} == (board($k, "packet_naks") || 0) or die "run $k: image NAKs\n";
        $run->{packets}{burner} == (board($k, "burner_blocks") || 0) or die "run $k: burner blocks\n";
        $run->{naks}{burner} == (board($k, "ymodem_naks") || 0) or die "run $k: burner NAKs\n";
        my $p = $run->{phases};
        my @steps = qw(sign_on speed_change dls burner_start burner_end ready image_start image_end closing);
        if ($k == 3) {
            defined $p->{$_} and die "run 3 reached $_\n" for @steps;
            $run->{monitor} eq "" or die "run 3 has monitor text\n";
        } else {
            my $at = -1;
            for (@steps) {
                defined $p->{$_} && $p->{$_} >= $at or die "run $k: $_ missing or out of order\n";
                $at = $p->{$_};
            }
            $run->{monitor} =~ /Vorta ROM monitor 2\.1/ or die "run $k: no sign-on in the monitor text\n";
        }
        $run->{last_line} =~ /^(not )?flashed/ or die "run $k: last line $run->{last_line}\n";
    }
    $elapsed < 0.8 * $sum or die "the run took $elapsed s, the boards $sum s in all\n";
' "${port[*]}" "$elapsed") 2> "$work/report_check.txt" || fail "report: $(cat "$work/report_check.txt")"
finish
