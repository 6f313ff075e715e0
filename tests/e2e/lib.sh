# shellcheck shell=bash
# The end-to-end tests' one helper library, sourced by every tests/e2e script
# (which sets its own shell options, usually `set -euo pipefail`).
#
#   scratch directory   $scratch, removed at exit (kept after a failure);
#                       at_exit CMD runs CMD first
#   checks              fail MESSAGE (counted, the script goes on), finish
#   panes               open_pane NAME COLUMNS LINES DIR COMMAND on a private
#                       tmux server; screen, row, pane_state, pane_tty
#   waits               wait_for, wait_gone, expect_line, wait_question, settle,
#                       expect_text, expect_attr, expect_status: all poll until
#                       one deadline, $E2E_DEADLINE seconds (20 unless set)
#   keys                keys K... (tmux key names), typed TEXT (one write)
#   cursor and colours  expect_cursor, attrs, attr_at
#   biosedit            start, prepare, biosedit_command, expect_source_unchanged,
#                       expect_working_copy, expect_screen_given_back,
#                       expect_normal_exit; on_wine for the Windows program
#
# No step waits a fixed time for the program: each waits for what the program
# shows, or for the program to have taken every key sent and to wait for the
# next one (settle). A machine loaded with other builds only makes them slower.

unset TMUX
e2e_deadline=${E2E_DEADLINE:-20}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
socket="e2e-$$-$RANDOM"
failures=0
scenario=${scenario:-$(basename "$0" .sh)}
pane=""
exit_hooks=()
consoles_lost=()

at_exit() { exit_hooks+=("$1"); }
run_exit_hooks() {
    local hook
    for hook in "${exit_hooks[@]}"; do eval "$hook" || true; done
    tmux -L "$socket" kill-server 2>/dev/null || true
    if ((failures)); then echo "kept for inspection: $scratch" >&2; else rm -rf "$scratch"; fi
}
trap run_exit_hooks EXIT

fail() {
    echo "FAIL [$scenario]: $*" >&2
    failures=$((failures + 1))
}
# A command that fails outside a condition ends a script run with set -e:
# the script says which and where, and keeps its scratch directory, rather
# than ending without a word. (Only where errexit is on; the trap reaches
# functions and subshells with set -E.)
stopped_by_failure() { # STATUS FILE LINE COMMAND
    if [[ $- == *e* ]]; then fail "stopped by a failed command (status $1) at ${2##*/}:$3: $4"; fi
}
set -E
trap 'stopped_by_failure $? "${BASH_SOURCE[0]}" "$LINENO" "$BASH_COMMAND"' ERR

# finish: the script's verdict; a script may define show_failure_context to
# print what helps after a failure.
finish() {
    if ((failures)); then
        if declare -F show_failure_context >/dev/null; then show_failure_context >&2; fi
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
    if ((${#consoles_lost[@]})); then
        echo "note: Wine's console showed nothing of a start, made again: ${consoles_lost[*]}"
    fi
}

# poll CMD...: runs CMD until it succeeds, for at most the deadline.
poll() {
    local end=$((SECONDS + e2e_deadline))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.02
    done
}

# --- panes -----------------------------------------------------------------

tm() { tmux -L "$socket" "$@"; }

# open_pane NAME COLUMNS LINES DIR COMMAND: a new session NAME on the script's
# own tmux server, without a status line, running COMMAND in DIR; later
# helpers work on it (the last one opened, or the one named in $pane).
open_pane() {
    pane=$1
    tm -f /dev/null new-session -d -s "$1" -x "$2" -y "$3" -c "$4" "$5"
    tm set-option -t "$1" status off >/dev/null
}

screen() { tm capture-pane -p -N -t "$pane" "$@"; }
pane_tty() { tm display -p -t "$pane" '#{pane_tty}'; }
row() { screen | sed -n "$(($1 + 1))p"; }
# cursor: "1 ROW COL" for a shown cursor, "0 ROW COL" for a hidden one; under
# Wine "0" alone, as Wine's console leaves a hidden cursor after the last
# cell it drew rather than where the program put it.
cursor() {
    local state
    state=$(tm display -p -t "$pane" '#{cursor_flag} #{cursor_y} #{cursor_x}')
    if on_wine && [ "${state%% *}" = 0 ]; then state=0; fi
    echo "$state"
}
# pane_state: everything the pane shows: characters, colours and the cursor.
pane_state() {
    screen -e
    cursor
}

on_screen() { screen | grep -qF -- "$1"; }
not_on_screen() { ! on_screen "$1"; }
# expect_line TEXT: until the pane shows TEXT as a line of its own (a line
# longer than the pane counted once, as it was written).
# Wine's console draws a long line row by row, so there it is TEXT cut into
# rows of the pane's width.
shows_line() {
    if on_wine; then
        shows_rows "$1"
        return
    fi
    screen -J | sed 's/ *$//' | grep -qxF -- "$1"
}
shows_rows() {
    local text=$1 width r i chunk rows
    width=$(tm display -p -t "$pane" '#{pane_width}')
    mapfile -t rows < <(screen | sed 's/ *$//')
    local n=$(((${#text} + width - 1) / width))
    for ((r = 0; r + n <= ${#rows[@]}; r++)); do
        for ((i = 0; i < n; i++)); do
            chunk=${text:$((i * width)):width}
            [ "${rows[r + i]}" = "${chunk%"${chunk##*[! ]}"}" ] || continue 2
        done
        return 0
    done
    return 1
}
expect_line() {
    poll shows_line "$1" && return 0
    fail "no line: $1"
    screen -J >&2
    return 1
}
# wait_for TEXT: until the pane shows TEXT.
wait_for() {
    poll on_screen "$1" && return 0
    fail "waited in vain for: $1"
    screen >&2
    pane_processes >&2
    return 1
}
# pane_processes: what runs on the pane's terminal, for a failure's report.
pane_processes() {
    local tty
    tty=$(pane_tty)
    echo "processes on $tty:"
    ps -o pid=,stat=,etime=,args= -t "${tty#/dev/}" || true
}
# wait_gone TEXT: until TEXT is no longer shown.
wait_gone() {
    poll not_on_screen "$1" && return 0
    fail "still shown: $1"
    return 1
}

# A question throws away the keys typed before it waits for its answer, and
# puts the cursor on its default answer (one blank after the question) once
# it waits: wait_question TEXT waits for that cursor.
question_waits() {
    local shown r line before
    shown=$(screen)
    r=$(grep -nF -- "$1" <<<"$shown" | head -1 | cut -d: -f1)
    [ -n "$r" ] || return 1
    line=$(sed -n "${r}p" <<<"$shown")
    before=${line%%"$1"*}
    [ "$(cursor)" = "1 $((r - 1)) $((${#before} + ${#1} + 1))" ]
}
wait_question() {
    poll question_waits "$1" && return 0
    fail "the question never waited for its answer: $1"
    screen >&2
    return 1
}

# The number of bytes typed into a terminal that its reader has not read yet.
unread_input() {
    perl -MFcntl -e 'sysopen(my $tty, $ARGV[0], O_RDONLY | O_NOCTTY | O_NONBLOCK) or die "$ARGV[0]: $!\n";
        my $n = pack("i", 0); ioctl($tty, 0x541B, $n) or die "FIONREAD: $!\n"; print unpack("i", $n)' "$1"
}
# idle TTY: no byte waits to be read and no process of the terminal runs.
idle() {
    [ "$(unread_input "$1")" = 0 ] && ! ps -L -t "${1#/dev/}" -o stat= | grep -q '^[RD]'
}
# settle: until the pane's programs have read every key sent and sleep, with
# the pane unchanged over two looks: the program has done what the keys asked
# and waits for the next one.
settle() {
    local tty end=$((SECONDS + e2e_deadline)) last="" now
    tty=$(pane_tty)
    while ((SECONDS < end)); do
        if idle "$tty"; then
            now=$(pane_state)
            [ "$now" = "$last" ] && return 0
            last=$now
        else
            last=""
        fi
        sleep 0.02
    done
    fail "the program in pane $pane never came to wait for a key"
    return 1
}

state_differs() { [ "$(pane_state)" != "$1" ]; }
# Keys under Wine: its console reads Home and End in their xterm form only.
# Ctrl+C typed into the pane is SIGINT for the pane's whole process group,
# which Wine turns into Ctrl+C for each Windows program in it; Wine's cmd then
# ends (a Windows one waits for its program), so here the SIGINT goes to the
# editor's process alone.
wine_key() {
    local tty
    case $1 in
    Home) tm send-keys -t "$pane" -l $'\e[H' ;;
    End) tm send-keys -t "$pane" -l $'\e[F' ;;
    C-c)
        tty=$(pane_tty)
        pkill -INT -t "${tty#/dev/}" -x "$(basename "$BIOSEDIT")" || fail "no $BIOSEDIT to send Ctrl+C to"
        ;;
    esac
}
# keys K...: tmux key names (Enter, Escape, Down, M-x) or single characters,
# each sent once the program waits for it. The terminal back end tells a lone
# Esc from Alt+key by the pause after it, so after an Escape the next key
# waits until the screen has changed, i.e. the Esc has been taken as Esc.
keys() {
    local k before
    for k in "$@"; do
        settle || return 1
        if on_wine && [[ $k == Home || $k == End || $k == C-c ]]; then
            wine_key "$k"
        elif [ "$k" = Escape ]; then
            before=$(pane_state)
            tm send-keys -t "$pane" Escape
            poll state_differs "$before" || fail "nothing changed after Esc"
        else
            tm send-keys -t "$pane" -- "$k"
        fi
    done
    settle
}
# typed TEXT: literal characters, all in one write.
typed() {
    settle || return 1
    tm send-keys -t "$pane" -l -- "$1"
    settle
}

text_is() { # ROW COL TEXT
    local line
    line=$(row "$1")
    [ "${line:$2:${#3}}" = "$3" ]
}
# expect_text ROW COL TEXT: until TEXT stands there (0-based row and column).
expect_text() {
    poll text_is "$@" && return 0
    local line
    line=$(row "$1")
    fail "row $1 column $2: expected '$3', got '${line:$2:${#3}}'"
    return 1
}

# expect_cursor shown|hidden [ROW COL]: the pane's text cursor, and where it stands.
expect_cursor() {
    local flag=0 got
    [ "$1" = shown ] && flag=1
    got=$(tm display -p -t "$pane" '#{cursor_flag}')
    [ "$got" = "$flag" ] || fail "the cursor is not $1"
    [ $# -lt 3 ] && return 0
    got=$(tm display -p -t "$pane" '#{cursor_y} #{cursor_x}')
    [ "$got" = "$2 $3" ] || fail "cursor at ($got), expected ($2 $3)"
}

# attrs ROW: the PC attribute of every cell of a row, as two hex digits per
# column separated by blanks, decoded from the pane's SGR sequences (the
# colour state runs on from one line to the next). The terminal back end
# shows PC colours as ANSI ones: foreground 30-37/90-97, background 40-47 (PC
# order blue green cyan red magenta brown grey versus ANSI red green yellow
# blue magenta cyan white); with 256 colours as the entries nearest to the
# VGA palette (38;5;N and 48;5;N).
attrs() {
    screen -e |
        LC_ALL=C awk -v want="$(($1 + 1))" '
        BEGIN {
            split("0 4 2 6 1 5 3 7", pc); fg = 7; bg = 0; blink = 0
            split("16 19 34 37 124 127 130 248 240 63 83 87 203 207 227 231", vga)
            for (i = 1; i <= 16; i++) pc_of_256[vga[i]] = i - 1
        }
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
                else if ((v == 38 || v == 48) && p[i + 1] == 5) {
                    if (v == 38) fg = pc_of_256[p[i + 2]]; else bg = pc_of_256[p[i + 2]] % 8
                    i += 2
                }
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
attr_is() { [ "$(attr_at "$1" "$2")" = "$3" ]; }
# expect_attr ROW COL ATTR: until the cell shows ATTR.
expect_attr() {
    poll attr_is "$@" && return 0
    fail "attribute at ($1, $2): expected $3, got '$(attr_at "$1" "$2")'"
    return 1
}

# --- biosedit ----------------------------------------------------------------
# With BIOSEDIT and MAKE_SAMPLE set by the script (paths of biosedit and of
# make_sample_image). biosedit runs with the environment assignments in
# $launch_env, if any, and the redirections in $launch_redirect (such as
# 2>FILE), if any.
#
# With BIOSEDIT_WINE set (the path of Wine's loader, by editor_wine.sh, which
# also sets WINEPREFIX to a prefix booted for the script), BIOSEDIT is
# biosedit.exe and runs under Wine, started by cmd after the marker line:
# Wine's console knows only what was written through it, so the marker must
# be written there for its giving back to be seen.
#
# A start waits longer for biosedit's first sign than the other waits do: a
# start under Wine is two Windows processes, cmd then biosedit.exe, and on a
# loaded machine one has shown nothing for more than 20 s.
launch_deadline=$((e2e_deadline * 6))

# on_wine: the program is the Windows one under Wine.
on_wine() { [ -n "${BIOSEDIT_WINE:-}" ]; }

# biosedit_command ARGS...: the shell command that runs biosedit with ARGS
# (words without blanks or quotes) after the marker line, with $launch_env
# and $launch_redirect.
biosedit_command() {
    local program a args=""
    program=$(realpath "$BIOSEDIT")
    if on_wine; then
        for a in "$@"; do args+=" $a"; done
        echo "${launch_env:-} '$BIOSEDIT_WINE' cmd /c 'echo BEFORE-BIOSEDIT& Z:${program//\//\\}$args' ${launch_redirect:-}"
    else
        for a in "$@"; do args+=" '$a'"; done
        echo "echo BEFORE-BIOSEDIT; ${launch_env:-} '$program'$args ${launch_redirect:-}"
    fi
}

# start NAME [biosedit arguments...]: biosedit started in a new 80x25 pane in
# $scratch/NAME (made with a sample.img if new; its pristine copy kept
# outside), after a marker line to see the screen given back; sets $dir. A
# directory may see several starts. The exit status lands in $dir/.status.
# $pane_columns and $pane_lines, if set, give the pane another size. Returns
# once biosedit has shown something or ended.
#
# Under Wine a start has, rarely, ended with the pane blank: nothing of the
# console reached the terminal, not even cmd's marker line written before
# biosedit.exe starts. Such a start is made again, once, from the files as
# they were before it, and finish reports it.
start() {
    scenario=$1
    shift
    dir="$scratch/$scenario"
    mkdir -p "$dir"
    [ -e "$dir/sample.img" ] || "$MAKE_SAMPLE" "$dir/sample.img" >/dev/null
    cp "$dir/sample.img" "$scratch/$scenario.pristine"
    rm -f "$dir/.status"
    if on_wine; then
        rm -rf "$scratch/$scenario.before"
        cp -a "$dir" "$scratch/$scenario.before"
    fi
    launch "$@" || return 0
    on_wine && ended && pane_blank || return 0
    consoles_lost+=("$scenario ($(cat "$dir/.status"))")
    tm kill-session -t "$pane"
    rm -rf "$dir"
    cp -a "$scratch/$scenario.before" "$dir"
    launch "$@" || true
}
launch() {
    starts=$((${starts:-0} + 1))
    open_pane "$scenario-$starts" "${pane_columns:-80}" "${pane_lines:-25}" "$dir" \
        "$(biosedit_command "$@"); echo \"status=\$?\" > '$dir/.status'; sleep 600"
    e2e_deadline=$launch_deadline poll launched && return 0
    fail "nothing came from biosedit within $launch_deadline s of its start"
    pane_processes >&2
    return 1
}
# launched: biosedit has shown something beyond the marker line, or ended.
launched() {
    ended || screen | grep -qv -e '^BEFORE-BIOSEDIT$' -e '^ *$'
}
pane_blank() { ! screen | grep -q '[^ ]'; }

# prepare NAME: makes the scenario's directory before start, to arrange files.
prepare() {
    mkdir -p "$scratch/$1"
    "$MAKE_SAMPLE" "$scratch/$1/sample.img" >/dev/null
    echo "$scratch/$1"
}

ended() { [ -s "$dir/.status" ]; }
# expect_status N: the program ended with status N.
expect_status() {
    local got
    poll ended || true
    got=$(cat "$dir/.status" 2>/dev/null || echo "status=(still running)")
    [ "$got" = "status=$1" ] || fail "expected status=$1, got $got"
}

# text_of FILE: what the program wrote into FILE, the Windows C library's
# line ends (CR LF) made LF again under Wine.
text_of() {
    if on_wine; then tr -d '\r' <"$1"; else cat "$1"; fi
}

# real_path FILE: the absolute path of FILE as the program names it (under
# Wine on its drive Z:, which is the root of the file system).
real_path() {
    if on_wine; then echo "Z:$(realpath "$1")"; else realpath "$1"; fi
}

# The checks after every scenario: the source image as it was, byte for byte.
expect_source_unchanged() {
    cmp -s "$dir/sample.img" "$scratch/$scenario.pristine" || fail "the source image changed"
}
expect_working_copy() {
    case $1 in
    present) [ -f "$dir/QN____QN.BAK" ] || fail "QN____QN.BAK is missing" ;;
    gone) [ ! -e "$dir/QN____QN.BAK" ] || fail "QN____QN.BAK is still there" ;;
    esac
}
# expect_normal_exit: the program ended with status 0, its working copy
# removed, the source as it was and the screen given back.
expect_normal_exit() {
    expect_status 0
    expect_working_copy gone
    expect_source_unchanged
    expect_screen_given_back 1
}
# After an exit the pane shows what it showed before the start, with the
# cursor below the marker line: on row 1 after a normal exit (where it was);
# after a fatal one, which writes one newline and its line on standard
# error, on the row after that line (given as the cursor row).
expect_screen_given_back() {
    local cursor_row
    screen | grep -qF BEFORE-BIOSEDIT || fail "the screen before the start is not back"
    ! screen | grep -qF "Rls. 0.06" || fail "the editor's screen is still shown"
    cursor_row=$(tm display -p -t "$pane" '#{cursor_y}')
    [ "$cursor_row" = "${1:-1}" ] || fail "cursor on row $cursor_row, expected ${1:-1}"
}

# save_as NAME: "Save and Exit" from biosedit's main menu under NAME; the
# editor ends with status 0.
save_as() {
    wait_for "Edit Defaults"
    keys x
    wait_question "Save and Exit?"
    keys y
    wait_for "Output filename:"
    typed "$1"
    keys Enter
    expect_status 0
}

# add_module KEY NAME: from biosedit's main menu, runs "Add New Logo" (l) or
# "Add New Video" (v) with NAME typed at the prompt, and waits until the
# action is over (its prompt and PLEASE WAIT window gone).
module_action_over() { ! screen | grep -qE "filename:|PLEASE WAIT"; }
add_module() {
    wait_for "Edit Defaults"
    keys "$1"
    wait_for "filename:"
    typed "$2"
    keys Enter
    poll module_action_over || fail "the $1 action did not end"
}
