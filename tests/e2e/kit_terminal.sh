#!/usr/bin/env bash
# The kit's terminal back end in a real tmux pane, driven by kit_demo.
#   kit_terminal.sh DEMO colours|keys|ascii|restore|suspend|refusals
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
# 90-97 codes count as bright), or fg=c<N> bg=c<N> for entries of the
# 256-colour palette.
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
                    else if ((v == 38 || v == 48) && p[i + 1] == 5) {
                        c = p[i + 2] < 16 ? p[i + 2] + 0 : "c" p[i + 2] # 0-15 are the ANSI ones
                        if (v == 38) fg = c; else bg = c
                        i += 2
                    }
                }
                line = substr(line, end + 1)
            } else if (line ~ /^\[[0-9A-F][0-9A-F]\]/) {
                printf "%s fg=%s bg=%s blink=%d\n", substr(line, 2, 2), (fg ~ /^[0-7]$/ && bold) ? fg + 8 : fg, bg, blink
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

# With 256 colours, the VGA palette's values: the nearest entries of the
# palette's cube and grey ramp (grey 248 is 168,168,168 for VGA's 170).
expected_256_colours="07 fg=c248 bg=c16 blink=0
0F fg=c231 bg=c16 blink=0
1E fg=c227 bg=c19 blink=0
4F fg=c231 bg=c124 blink=0
6E fg=c227 bg=c130 blink=0
70 fg=c16 bg=c248 blink=0
9E fg=c227 bg=c19 blink=1
2A fg=c83 bg=c34 blink=0"

# With 8 colours, bright shows as bold, except a bright colour on its own
# one (yellow on brown, light green on green), which bold would leave
# unreadable on many terminals: black there, on those light backgrounds.
expected_8_colours=$(sed -e 's/^6E fg=11/6E fg=0/' -e 's/^2A fg=10/2A fg=0/' <<<"$expected_colours")

check_colours() {
    # 256 colours, then 16 (rxvt-unicode has 88: no 256-colour palette), then 8 with bold
    for term in tmux-256color rxvt-unicode screen; do
        start_pane 80 25
        run_demo TERM=$term LANG=C.UTF-8
        got=$(screen -e | grep -F '[07]' | sample_colours)
        want=$expected_colours
        [ $term = tmux-256color ] && want=$expected_256_colours
        [ $term = screen ] && want=$expected_8_colours
        [ "$got" = "$want" ] || fail "colours with TERM=$term:"$'\n'"$got"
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
    keys Up Home End Enter BSpace y C-c F1
    wait_for "keys: 011B 2D00 011B 2D78 4800 4700 4F00 1C0D 0E08 1579 2E03 3B00"
}

# After each way of ending, the shell's screen is back and the terminal is in
# canonical mode with echo: the next typed command shows as typed. A SIGINT
# once the terminal is given back (s) leaves the status of the exit begun.
check_restore() {
    start_pane 80 25
    for way in q:0 e:3 s:0 TERM:143 HUP:129 INT:130 QUIT:131 'C-\:131'; do
        how=${way%%:*} status=${way##*:}
        command_line clear
        run_demo LANG=C.UTF-8
        case $how in
        q | e | s | C-*) keys "$how" ;; # C-\ is Ctrl-\ typed: SIGQUIT from the terminal
        *) kill -"$how" "$(screen | grep -o 'pid [0-9]*' | cut -d' ' -f2)" ;;
        esac
        wait_for "rc=$status"
        screen | grep -qF "KIT DEMO" && fail "$how: the demo's screen is still shown"
        # The marker is quoted in the command, so the echoed command line
        # does not show it: waiting for it waits for the command's output.
        command_line "stty -a | tr ' ;' '\n\n' | grep -E -x -e '-?icanon' -e '-?echo' -e '-?onlcr' | tr '\n' ' '; echo ':'modes"
        wait_for ":modes"
        screen | grep -qF "onlcr icanon echo :modes" || fail "$how: terminal modes not given back"
        screen | grep -qF "kit$ stty -a" || fail "$how: typed command not echoed"
    done
}

# Ctrl+Z gives the shell its screen back and stops the demo; fg brings the
# demo's screen back whole, without a key, and it reads keys again. (The
# shell goes on with the command line once the demo stops, so rc=148 shows.)
check_suspend() {
    start_pane 80 25
    run_demo LANG=C.UTF-8
    keys y
    wait_for "keys: 1579"
    keys C-z
    wait_for "Stopped"
    wait_for "rc=148"
    screen | grep -qF "KIT DEMO" && fail "the demo's screen is still shown while stopped"
    command_line fg
    wait_for "KIT DEMO"
    wait_for "keys: 1579"
    settle
    screen | grep -qF '│style 0       │    ║style 1       ║    │style 3       │' || fail "not redrawn whole"
    keys n
    wait_for "keys: 1579 316E"
    keys q
    wait_gone "KIT DEMO"

    # Killed while stopped (the shell's kill: SIGTERM, then SIGCONT): it ends
    # there, without taking the terminal again.
    start_pane 80 25
    run_demo LANG=C.UTF-8
    keys C-z
    wait_for "rc=148"
    local demo_pid
    demo_pid=$(pgrep -P "$(tm display -p -t "$pane" '#{pane_pid}')")
    command_line 'kill %1'
    poll gone "$demo_pid" || fail "still there after kill %1 (state $(state_of "$demo_pid"))"

    # Started by a wrapper script: the wrapper, in the program's group, stops
    # first and the shell takes the terminal back while the program is still
    # to give it back. That must not stop it a second time, past the fg.
    start_pane 80 25
    command_line "sh -c 'echo \$\$ > wrapper.pid; $demo; echo rc=\$?'"
    wait_for "KIT DEMO"
    settle
    local wrapper program
    wrapper=$(cat "$scratch/wrapper.pid")
    program=$(pgrep -P "$wrapper")
    kill -STOP "$wrapper"
    wait_for "Stopped"
    kill -TSTP "$program"
    poll stopped "$program" || fail "the program did not stop"
    command_line fg
    wait_for "KIT DEMO"
    settle
    keys q
    wait_for "rc=0"
}
state_of() { awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null; }
stopped() { [ "$(state_of "$1")" = T ]; }
gone() { [ ! -e "/proc/$1" ] || [ "$(state_of "$1")" = Z ]; }

# Start-up refusals: one line on standard error, status 26, nothing drawn.
check_refusals() {
    for size in "79 25" "80 24"; do
        start_pane $size
        command_line "$demo; echo rc=\$?"
        wait_for "rc=26"
        screen -J | grep -qF "kit_demo: the terminal is ${size/ /x}; it must be at least 80 columns by 25 lines (make its window" ||
            fail "no size message for $size"
    done
    start_pane 80 25
    while IFS=: read -r setting message; do
        command_line clear
        command_line "env $setting $demo; echo rc=\$?"
        wait_for "rc=26"
        screen | grep -qxF "kit_demo: $message" || fail "$setting: no message \"$message\""
    done <<'EOF'
TERM=dumb:the terminal type 'dumb' cannot move the cursor.
TERM=nosuchterm:unknown terminal type 'nosuchterm'.
-u TERM:the terminal type is not set (TERM).
EOF
    command_line clear
    command_line "$demo </dev/null; echo rc=\$?"
    wait_for "rc=26"
    screen | grep -qxF "kit_demo: the standard input and output must be a terminal." || fail "not a terminal"
}

"check_$check"
finish
