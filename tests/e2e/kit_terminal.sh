#!/usr/bin/env bash
# The kit's terminal back end in a real tmux pane, driven by kit_demo.
#   kit_terminal.sh DEMO colours|keys|ascii|restore|small
set -euo pipefail
demo=$1
check=$2
scenario="kit_terminal_$check"
source "$(dirname "$0")/lib.sh"
panes=0

show_failure_context() {
    echo "--- pane:"
    screen || true
}

# A pane running a plain interactive shell that leaves the terminal modes alone.
start_pane() { # columns lines
    panes=$((panes + 1))
    open_pane "pane$panes" "$1" "$2" "$scratch" "env PS1='kit\$ ' bash --norc --noprofile --noediting -i"
    wait_for 'kit$'
}

# command_line TEXT: TEXT typed at the shell's prompt and entered.
command_line() {
    typed "$1"
    keys Enter
}

# run_demo SETTINGS...: the demo started with those environment settings, its
# whole screen drawn and waiting for a key (the title alone may stand before
# the rest of the screen has reached the pane).
run_demo() {
    command_line "env $* $demo; echo rc=\$?"
    wait_for "KIT DEMO"
    settle
}

# The SGR state in front of each "[XX]" sample of a captured line, as
# "XX fg=<0-15> bg=<0-7> blink=<0|1>" in ANSI colour numbers (bold or the
# 90-97 codes count as bright).
sample_colours() {
    awk '{
        line = $0; fg = 7; bg = 0; bold = 0; blink = 0
        while (length(line) > 0) {
            if (substr(line, 1, 2) == "\033[") {
                end = index(line, "m"); n = split(substr(line, 3, end - 3), p, ";")
                if (n == 0) { n = 1; p[1] = 0 }
                for (i = 1; i <= n; i++) {
                    v = p[i] + 0
                    if (v == 0) { fg = 7; bg = 0; bold = 0; blink = 0 }
                    else if (v == 1) bold = 1
                    else if (v == 5) blink = 1
                    else if (v == 22) bold = 0
                    else if (v == 25) blink = 0
                    else if (v >= 30 && v <= 37) fg = v - 30
                    else if (v == 39) fg = 7
                    else if (v >= 40 && v <= 47) bg = v - 40
                    else if (v == 49) bg = 0
                    else if (v >= 90 && v <= 97) fg = v - 90 + 8
                }
                line = substr(line, end + 1)
            } else if (line ~ /^\[[0-9A-F][0-9A-F]\]/) {
                printf "%s fg=%d bg=%d blink=%d\n", substr(line, 2, 2), (fg < 8 && bold) ? fg + 8 : fg, bg, blink
                line = substr(line, 5)
            } else line = substr(line, 2)
        }
    }'
}

# PC attribute -> what the pane must show (ANSI numbers: 1 red, 2 green,
# 3 yellow/brown, 4 blue, 7 grey; +8 bright).
expected_colours="07 fg=7 bg=0 blink=0
0F fg=15 bg=0 blink=0
1E fg=11 bg=4 blink=0
4F fg=15 bg=1 blink=0
6E fg=11 bg=3 blink=0
70 fg=0 bg=7 blink=0
9E fg=11 bg=4 blink=1
2A fg=10 bg=2 blink=0"

check_colours() {
    for term in tmux-256color screen; do # 16 colours, then 8 colours with bold
        start_pane 80 25
        run_demo TERM=$term LANG=C.UTF-8
        got=$(screen -e | grep -F '[07]' | sample_colours)
        [ "$got" = "$expected_colours" ] || fail "colours with TERM=$term:"$'\n'"$got"
        screen | grep -qF '┌──────────────┐    ╔══════════════╗    ╒══════════════╕' || fail "top borders"
        screen | grep -qF '│style 0       │    ║style 1       ║    │style 3       │' || fail "sides"
        screen | grep -qF '└──────────────┘    ╚══════════════╝    ╘══════════════╛' || fail "bottoms"
        screen | grep -qF 'blocks: ░▒▓█▄▀  lines: ─═│║┼╬' || fail "blocks and lines"
    done
}

check_ascii() {
    start_pane 80 25
    run_demo LANG=C LC_ALL=C
    screen | grep -qF '+--------------+    +==============+    +==============+' || fail "top borders"
    screen | grep -qF '|style 0       |    |style 1       |    |style 3       |' || fail "sides"
    screen | grep -qF 'blocks: ######  lines: -=||++' || fail "blocks and lines"
    ! screen | LC_ALL=C grep -q $'[\x80-\xff]' || fail "bytes beyond ASCII under LANG=C"
}

check_keys() {
    start_pane 80 25
    run_demo LANG=C.UTF-8
    keys Escape   # a lone Esc
    keys M-x      # ESC x in one burst: Alt+X
    keys Escape x # Esc, then x on its own
    keys Up Home End Enter BSpace y
    wait_for "keys: 011B 2D00 011B 2D78 4800 4700 4F00 1C0D 0E08 1579"
}

# After each way of ending, the shell's screen is back and the terminal is in
# canonical mode with echo: the next typed command shows as typed.
check_restore() {
    start_pane 80 25
    for way in q:0 e:3 TERM:143 HUP:129 INT:130; do
        how=${way%%:*} status=${way##*:}
        command_line clear
        run_demo LANG=C.UTF-8
        case $how in
        q | e) keys "$how" ;;
        *) kill -"$how" "$(screen | grep -o 'pid [0-9]*' | cut -d' ' -f2)" ;;
        esac
        wait_for "rc=$status"
        screen | grep -qF "KIT DEMO" && fail "$how: the demo's screen is still shown"
        # The marker is quoted in the command, so the echoed command line
        # does not show it: waiting for it waits for the command's output.
        command_line "stty -a | tr ' ;' '\n\n' | grep -E -x -e '-?icanon' -e '-?echo' | tr '\n' ' '; echo ':'modes"
        wait_for ":modes"
        screen | grep -qF "icanon echo :modes" || fail "$how: terminal modes not given back"
        screen | grep -qF "kit$ stty -a" || fail "$how: typed command not echoed"
    done
}

check_small() {
    for size in "79 25" "80 24"; do
        start_pane $size
        command_line "$demo; echo rc=\$?"
        wait_for "rc=1"
        screen | grep -qF "kit_demo: the terminal is ${size/ /x}; it must be at least 80 columns by 25 lines." ||
            fail "no size message for $size"
        screen | grep -qF "rc=1" || fail "exit status for $size"
    done
}

"check_$check"
finish
