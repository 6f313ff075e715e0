# Helpers of the form engine's end-to-end tests: biosedit in an 80x25 tmux pane
# on a private server, keys sent one at a time, screen text read back.

export LC_ALL=C.UTF-8
SOCKET=""

tm() { tmux -L "$SOCKET" "$@"; }
stop_tmux() { [ -z "$SOCKET" ] || tm kill-server 2>/dev/null || true; }

# form_setup BIOSEDIT MAKE_SAMPLE_IMAGE: sets BIOSEDIT and WORK (a scratch
# directory, the pane's cwd, removed at exit) and makes WORK/src.rom.
form_setup() {
    BIOSEDIT=$(realpath "$1")
    WORK=$(mktemp -d)
    trap 'stop_tmux; rm -rf "$WORK"' EXIT
    "$2" "$WORK/src.rom" >/dev/null
}

# start_biosedit IMAGE: runs biosedit on IMAGE; its exit status lands in $WORK/status.
start_biosedit() {
    rm -f "$WORK/status"
    stop_tmux
    SOCKET="form-$$-$RANDOM" # a new server each time: a killed one may linger
    echo 'set -g status off' > "$WORK/tmux.conf"
    tm -f "$WORK/tmux.conf" new-session -d -x 80 -y 25 -c "$WORK" \
        "LANG=C.UTF-8 '$BIOSEDIT' '$1'; echo \$? > status; sleep 60"
    wait_for 'Edit Defaults'
}

screen() { tm capture-pane -p; }

# wait_for TEXT: until TEXT is on the screen (10 s at most).
wait_for() {
    for _ in $(seq 200); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.05
    done
    echo "timed out waiting for: $1" >&2
    screen >&2
    return 1
}

# wait_question TEXT: until the yes/no question TEXT waits for its answer. It
# drops the keys typed before it started waiting, so answer a moment later.
wait_question() {
    wait_for "$1" && sleep 0.3
}

# keys K...: each a tmux key name or one character. A lone Escape is told from
# Alt+key by a pause, so every key gets a short one and Escape a longer one.
keys() {
    for k in "$@"; do
        tm send-keys -- "$k"
        if [ "$k" = Escape ]; then sleep 0.25; else sleep 0.06; fi
    done
}

# text_at ROW COL LENGTH: the screen's text there (0-based row and column).
text_at() {
    local line
    line=$(screen | sed -n "$(($1 + 1))p")
    printf '%s' "${line:$2:$3}"
}

# expect_at ROW COL TEXT: until TEXT stands there (keys may still be on their way).
expect_at() {
    local got
    for _ in $(seq 200); do
        got=$(text_at "$1" "$2" "${#3}")
        [ "$got" = "$3" ] && return 0
        sleep 0.05
    done
    echo "at ($1, $2): expected '$3', got '$got'" >&2
    screen >&2
    return 1
}

# wait_exit: until biosedit has ended; prints its exit status.
wait_exit() {
    for _ in $(seq 200); do
        [ -s "$WORK/status" ] && { cat "$WORK/status"; return 0; }
        sleep 0.05
    done
    echo "biosedit did not end" >&2
    screen >&2
    return 1
}

# byte FILE OFFSET: one byte as a decimal number.
byte() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }

# block_offset IMAGE: offset of the first "BCPOEM" at or after 0x30000.
block_offset() {
    LC_ALL=C grep -obUa BCPOEM "$1" | cut -d: -f1 | awk '$1 >= 196608 { print; exit }'
}

# expect_bits SOURCE OUTPUT BLOCK [OFFSET MASK BITS]...: the output equals the
# source except, inside the block, the MASK bits at each OFFSET (set to BITS)
# and the checksum byte 10, which keeps the block's 8-bit sum.
expect_bits() {
    local src=$1 out=$2 block=$3
    shift 3
    local -A mask=() bits=()
    while (($#)); do
        mask[$1]=$(($2))
        bits[$1]=$(($3))
        shift 3
    done
    local offset
    # bytes outside the changed fields and byte 10 are the source's
    while read -r offset _ _; do
        local at=$((offset - 1 - block))
        if [ "$at" -ne 10 ] && [ -z "${mask[$at]:-}" ]; then
            echo "byte $at of the block (file offset $((offset - 1))) changed" >&2
            return 1
        fi
    done < <(cmp -l "$src" "$out" || true)
    local sum_src=0 sum_out=0 i
    for i in $(seq 0 72); do
        local s o
        s=$(byte "$src" $((block + i)))
        o=$(byte "$out" $((block + i)))
        sum_src=$(((sum_src + s) & 255))
        sum_out=$(((sum_out + o) & 255))
        if [ -n "${mask[$i]:-}" ] && [ "$o" -ne $(((s & ~mask[$i]) | bits[$i])) ]; then
            echo "byte $i of the block: expected $(((s & ~mask[$i]) | bits[$i])), got $o" >&2
            return 1
        fi
    done
    if [ "$sum_src" -ne "$sum_out" ]; then
        echo "block sum $sum_out, source's $sum_src" >&2
        return 1
    fi
}
