# Helpers of the biosedit end-to-end tests: the real binary in an 80x25 tmux
# pane of a private tmux server, one scratch directory per scenario.
# Sourced by tests/e2e/editor_*.sh with BIOSEDIT and MAKE_SAMPLE set.
set -euo pipefail
BIOSEDIT=$(realpath "$BIOSEDIT") MAKE_SAMPLE=$(realpath "$MAKE_SAMPLE")

socket="biosedit-e2e-$$-$RANDOM"
scratch_root=$(mktemp -d)
failures=0
cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -rf "$scratch_root"
}
trap cleanup EXIT

fail() {
    echo "FAIL [$scenario]: $*" >&2
    failures=$((failures + 1))
}

# start NAME [biosedit arguments...]: a fresh directory with sample.img (and
# its pristine copy outside it), biosedit started in a new pane there. The
# pane shows a marker line before the start, to see the screen given back.
# biosedit runs with the environment assignments in $launch_env, if any.
start() {
    scenario=$1
    shift
    dir="$scratch_root/$scenario"
    mkdir -p "$dir"
    [ -e "$dir/sample.img" ] || "$MAKE_SAMPLE" "$dir/sample.img"
    cp "$dir/sample.img" "$scratch_root/$scenario.pristine"
    local args=""
    for a in "$@"; do args+=" '$a'"; done
    tmux -L "$socket" -f /dev/null new-session -d -s "$scenario" -x 80 -y 25 -c "$dir" \
        "echo BEFORE-BIOSEDIT; ${launch_env:-} '$BIOSEDIT'$args; echo \"status=\$?\" > '$dir/.status'; sleep 600"
    tmux -L "$socket" set-option -t "$scenario" status off >/dev/null
}

# prepare NAME: makes the scenario's directory before start, to arrange files.
prepare() {
    mkdir -p "$scratch_root/$1"
    "$MAKE_SAMPLE" "$scratch_root/$1/sample.img"
    echo "$scratch_root/$1"
}

screen() { tmux -L "$socket" capture-pane -p -N -t "$scenario"; }
row() { screen | sed -n "$(($1 + 1))p"; }

# wait_for TEXT: until the pane shows TEXT (at most 5 s).
wait_for() {
    for _ in $(seq 100); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.05
    done
    fail "waited in vain for: $1"
    screen >&2
    return 1
}

# wait_gone TEXT: until TEXT is no longer shown.
wait_gone() {
    for _ in $(seq 100); do
        screen | grep -qF -- "$1" || return 0
        sleep 0.05
    done
    fail "still shown: $1"
    return 1
}

# keys: tmux key names (Enter, Escape, Down, M-x); a lone Escape is given time
# to stand alone, as the terminal back end tells it from Alt+key by a pause.
keys() {
    for k in "$@"; do
        tmux -L "$socket" send-keys -t "$scenario" "$k"
        [ "$k" = Escape ] && sleep 0.15
    done
    sleep 0.1
}
# typed TEXT: literal characters, all in one write.
typed() {
    tmux -L "$socket" send-keys -t "$scenario" -l "$1"
    sleep 0.1
}

# expect_status N: the program ended with status N.
expect_status() {
    for _ in $(seq 100); do
        [ -s "$dir/.status" ] && break
        sleep 0.05
    done
    local got
    got=$(cat "$dir/.status" 2>/dev/null || echo "status=(still running)")
    [ "$got" = "status=$1" ] || fail "expected status=$1, got $got"
}

# The checks after every scenario: the source image as it was, byte for byte.
expect_source_unchanged() {
    cmp -s "$dir/sample.img" "$scratch_root/$scenario.pristine" || fail "the source image changed"
}
expect_working_copy() {
    case $1 in
    present) [ -f "$dir/QN____QN.BAK" ] || fail "QN____QN.BAK is missing" ;;
    gone) [ ! -e "$dir/QN____QN.BAK" ] || fail "QN____QN.BAK is still there" ;;
    esac
}
# After an exit the pane shows what it showed before the start, with the
# cursor below the marker line: on row 1 after a normal exit (where it was),
# on row 2 after a fatal one (which writes one newline).
expect_screen_given_back() {
    local cursor_row
    screen | grep -qF BEFORE-BIOSEDIT || fail "the screen before the start is not back"
    ! screen | grep -qF "Rls. 0.06" || fail "the editor's screen is still shown"
    cursor_row=$(tmux -L "$socket" display -p -t "$scenario" '#{cursor_y}')
    [ "$cursor_row" = "${1:-1}" ] || fail "cursor on row $cursor_row, expected ${1:-1}"
}

# expect_cursor shown|hidden [ROW COL]: the pane's text cursor, and where it stands.
expect_cursor() {
    local flag=0 got
    [ "$1" = shown ] && flag=1
    got=$(tmux -L "$socket" display -p -t "$scenario" '#{cursor_flag}')
    [ "$got" = "$flag" ] || fail "the cursor is not $1"
    [ $# -lt 3 ] && return 0
    got=$(tmux -L "$socket" display -p -t "$scenario" '#{cursor_y} #{cursor_x}')
    [ "$got" = "$2 $3" ] || fail "cursor at ($got), expected ($2 $3)"
}

# attrs ROW: the PC attribute of every cell of a row, as two hex digits per
# column separated by blanks, decoded from the pane's SGR sequences (the
# colour state runs on from one line to the next). The
# terminal back end shows PC colours as ANSI ones: foreground 30-37/90-97,
# background 40-47 (PC order blue green cyan red magenta brown grey versus
# ANSI red green yellow blue magenta cyan white).
attrs() {
    tmux -L "$socket" capture-pane -p -e -N -t "$scenario" |
        LC_ALL=C awk -v want="$(($1 + 1))" '
        BEGIN { split("0 4 2 6 1 5 3 7", pc); fg = 7; bg = 0; blink = 0 }
        function sgr(list,   n, p, i, v) {
            n = split(list, p, ";")
            if (n == 0) { fg = 7; bg = 0; blink = 0 }
            for (i = 1; i <= n; i++) {
                v = p[i] + 0
                if (v == 0) { fg = 7; bg = 0; blink = 0 }
                else if (v == 5) blink = 1
                else if (v == 25) blink = 0
                else if (v >= 30 && v <= 37) fg = pc[v - 29]
                else if (v == 39) fg = 7
                else if (v >= 90 && v <= 97) fg = pc[v - 89] + 8
                else if (v >= 40 && v <= 47) bg = pc[v - 39]
                else if (v == 49) bg = 0
            }
        }
        {
            line = $0; out = ""
            while (length(line) > 0) {
                if (match(line, /^\033\[[0-9;]*m/)) {
                    sgr(substr(line, 3, RLENGTH - 3)); line = substr(line, RLENGTH + 1); continue
                }
                c = substr(line, 1, 1); n = 1
                if (c >= "\300") { while (substr(line, n + 1, 1) >= "\200" && substr(line, n + 1, 1) < "\300") n++ }
                line = substr(line, n + 1)
                out = out sprintf("%02X ", blink * 128 + bg * 16 + fg)
            }
            if (NR == want) print out
        }'
}
# attr_at ROW COL: one cell's attribute.
attr_at() { attrs "$1" | awk -v c="$2" '{ print $(c + 1) }'; }
expect_attr() {
    local got
    got=$(attr_at "$1" "$2")
    [ "$got" = "$3" ] || fail "attribute at ($1, $2): expected $3, got '$got'"
}
# expect_text ROW COL TEXT
expect_text() {
    local line got
    line=$(row "$1")
    got=${line:$2:${#3}}
    [ "$got" = "$3" ] || fail "row $1 column $2: expected '$3', got '$got'"
}

finish() {
    if ((failures)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}
