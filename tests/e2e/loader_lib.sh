# shellcheck shell=bash
# Shared by the loader's end-to-end scripts: runs vortatrm against the simulated
# board in a scratch directory and checks what both sides saw.
# Needs BOARD and LOADER (paths of vortaboard and vortatrm) set by the caller.
# LOADER_UNDER_WINE=1: LOADER runs vortatrm.exe under Wine (loader_wine.sh).
export LC_ALL=C
BOARD=$(realpath "$BOARD") LOADER=$(realpath "$LOADER")
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
work=$scratch

# make_file NAME SIZE: SIZE bytes of a repeatable pattern with every byte value.
make_file() {
    head -c "$2" < <(while :; do printf "$(printf '\\%03o' {0..255})"; done) > "$work/$1"
}

# run_board [board options...] -- [loader args...]: runs the loader under the board
# in $work; sets status and elapsed, leaves the board's records in $work/out.
run_board() {
    mkdir -p "$work/out"
    local start=$SECONDS
    (cd "$work" && "$BOARD" --out out --timeout 150 "$@" > console.txt 2> stderr.txt)
    status=$?
    # shellcheck disable=SC2034 # read by the scripts that source this file
    elapsed=$((SECONDS - start))
    console=$(tr -d '\0' < "$work/console.txt")
    # The Windows C library writes standard output and standard error in text
    # mode, "\n" as "\r\n": undone, the text is what the program printed.
    if [ -n "${LOADER_UNDER_WINE:-}" ]; then
        console=${console//$'\r\n'/$'\n'}
        sed -i 's/\r$//' "$work/stderr.txt"
    fi
}

summary_value() { sed -n "s/^$1=//p" "$work/out/summary.txt" 2>/dev/null; }

expect_status() { [ "$status" = "$1" ] || fail "exit status $status, expected $1"; }

expect_console() {
    local needle
    needle=$(printf '%b' "$1")
    [[ "$console" == *"$needle"* ]] || fail "console lacks \"$1\""
}

expect_no_console() {
    local needle
    needle=$(printf '%b' "$1")
    [[ "$console" != *"$needle"* ]] || fail "console shows \"$1\""
}

expect_summary() {
    local got
    got=$(summary_value "$1")
    [ "$got" = "$2" ] || fail "$1 is \"$got\", expected \"$2\""
}

# The monitor received exactly these bytes (printf %b notation), in this order.
expect_monitor_bytes() {
    printf '%b' "$1" > "$work/expected_monitor.bin"
    cmp -s "$work/expected_monitor.bin" "$work/out/monitor.bin" ||
        fail "monitor received $(od -c "$work/out/monitor.bin" | head -20)"
}

expect_burner_received() {
    cmp -s "$work/$1" "$work/out/burner.bin" || fail "burner.bin differs from $1"
}

# The image arrived padded with zeros to a multiple of 64.
expect_image_received() {
    local size padded
    size=$(stat -c %s "$work/$1")
    padded=$(((size + 63) / 64 * 64))
    { cat "$work/$1"; head -c $((padded - size)) /dev/zero; } > "$work/expected_image.bin"
    cmp -s "$work/expected_image.bin" "$work/out/image.bin" || fail "image.bin differs from $1 padded"
}

# Every path after the monitor answered ends with the 9600 sequence and the
# loader's port back at 9600; when the monitor still listens, it is at 9600 too.
expect_closing() {
    local tail
    tail=$(tail -c 19 "$work/out/transcript.bin" | od -An -c | tr -s ' ')
    [ "$tail" = "$(printf 'speed   96  0  \n\r\n\r' | od -An -c | tr -s ' ')" ] ||
        fail "the loader's last bytes are not the 9600 sequence: $tail"
    expect_summary loader_port_speed 9600
    if [ "$(summary_value final_mode)" = monitor ]; then expect_summary monitor_speed 9600; fi
}

# No sanitizer report, no crash.
expect_clean_end() {
    if grep -qE 'Sanitizer|runtime error' "$work/stderr.txt"; then
        fail "sanitizer report:"
        cat "$work/stderr.txt"
    fi
    [ -z "$(summary_value loader_signal)" ] || fail "loader killed by signal $(summary_value loader_signal)"
    [ -z "$(summary_value loader_timed_out)" ] || fail "loader had to be stopped"
}

show_failure_context() {
    echo "--- console"; cat -v "$work/console.txt" | tail -40
    echo "--- stderr"; tail -20 "$work/stderr.txt"
    echo "--- board log"; tail -40 "$work/out/board.log"
}
