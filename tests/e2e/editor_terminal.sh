#!/usr/bin/env bash
# biosedit and its terminal in a tmux pane: Ctrl+C asks as Alt+X does;
# Ctrl-\ ends it with the terminal given back; a terminal made too small
# shows a notice and gets the whole screen back once large enough; TERM=dumb
# is refused; a monochrome terminal shows the bars in reverse video; F1
# shows the keys of the screen and any key gives the screen back as it was.
# usage: editor_terminal.sh BIOSEDIT MAKE_SAMPLE_IMAGE
BIOSEDIT=$1 MAKE_SAMPLE=$2
export LC_ALL=C.UTF-8
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# reverse_cells ROW: one letter per cell of a row, r for reverse video and
# . for none, decoded from the pane's SGR sequences; underlined_cells ROW
# the same with u for underline.
reverse_cells() { sgr_cells "$1" 7 27 r; }
underlined_cells() { sgr_cells "$1" 4 24 u; }
sgr_cells() { # ROW ON OFF LETTER
    screen -e |
        LC_ALL=C awk -v want="$(($1 + 1))" -v on="$2" -v off="$3" -v letter="$4" '
        BEGIN { rev = 0 }
        {
            line = $0; out = ""
            while (length(line) > 0) {
                if (match(line, /^\033\[[0-9;]*m/)) {
                    n = split(substr(line, 3, RLENGTH - 3), p, ";")
                    if (n == 0) rev = 0
                    for (i = 1; i <= n; i++) {
                        if (p[i] + 0 == 0) rev = 0
                        else if (p[i] == on) rev = 1
                        else if (p[i] == off) rev = 0
                    }
                    line = substr(line, RLENGTH + 1); continue
                }
                c = substr(line, 1, 1); n = 1
                if (c >= "\300") { while (substr(line, n + 1, 1) >= "\200" && substr(line, n + 1, 1) < "\300") n++ }
                line = substr(line, n + 1)
                out = out (rev ? letter : ".")
            }
            if (NR == want) print out
        }'
}

# Ctrl+C opens "Quit without saving?"; No gives the menu back as it was, Yes
# ends the editor as Alt+X does.
start ctrl_c sample.img
wait_for "Edit Defaults"
settle # the whole menu drawn before it is kept
before=$(pane_state)
keys C-c
wait_question "Quit without saving?"
keys n
wait_gone "Quit without saving?"
[ "$(pane_state)" = "$before" ] || fail "the menu is not as it was after No"
keys C-c
wait_question "Quit without saving?"
keys y
expect_normal_exit

# (Linux only, up to the key help: a terminal's notice, signals.)
if ! on_wine; then
# Shrunk below 80x25, a notice; grown again, the whole screen without a key.
start resize sample.img
wait_for "Edit Defaults"
settle
before=$(screen)
tm resize-window -t "$pane" -x 60 -y 20
wait_for "Terminal too small (60x20): needs 80x25."
tm resize-window -t "$pane" -x 80 -y 25
expect_text 24 2 "QN BIOS EDITOR"
expect_text 24 69 "Rls. 0.06"
poll eval '[ "$(screen)" = "$before" ]' || fail "the screen is not whole again"
keys q
wait_question "Quit without saving?"
keys y
expect_status 0

# Ctrl-\ (SIGQUIT from the terminal) ends the editor at once with the
# terminal given back: its screen and the shell's modes (canonical input,
# echo, newline translation), as SIGINT, SIGTERM and SIGHUP do.
start quit sample.img
wait_for "Edit Defaults"
keys 'C-\'
expect_status 131
expect_screen_given_back
modes=$(stty -a -F "$(pane_tty)" | tr ' ;' '\n\n' |
    grep -E -x -e '-?icanon' -e '-?echo' -e '-?onlcr' | tr '\n' ' ')
[ "$modes" = "onlcr icanon echo " ] || fail "terminal modes after Ctrl-\\: $modes"
expect_source_unchanged

fi

# F1 on each screen with key help shows its keys; the next key, one the
# screen would act on, only closes the help, and the pane is as it was (the
# cursor too). help_closes LINE KEY: LINE is one of the screen's keys.
help_closes() {
    local before
    settle
    before=$(pane_state)
    keys F1
    wait_for "[ KEYS ]"
    on_screen "$1" || fail "the key help has no \"$1\""
    keys "$2"
    wait_gone "[ KEYS ]"
    poll eval '[ "$(pane_state)" = "$before" ]' || fail "the screen is not as before the key help: $1"
}
start help sample.img
wait_for "Edit Defaults"
help_closes "run the highlighted entry" q # the main menu
keys Enter
wait_for "Legacy Diskette A:"
help_closes "previous, next page" Right # the setup pages' bar
keys Enter
help_closes "next choice starting with it" Right # the first field's picker
keys Escape e                                     # Memory Windows: a hex field first
help_closes "type the new value" 7
keys M-x
wait_question "Quit without saving?"
keys y
expect_normal_exit
start help_picker
wait_for "SELECT SOURCE FILE"
help_closes "choose the file, or open the directory" Down
keys M-x
wait_question "Quit without saving?"
keys y
expect_normal_exit

# (Linux only from here: terminal types.) Wine's console has the size of its
# terminal and cannot grow beyond it: a smaller one is refused at start, and
# so is standard input that is no console.
if on_wine; then
    pane_columns=70 pane_lines=20 start small_console sample.img
    expect_status 26
    expect_line "biosedit: the console is 70x20; it must be at least 80 columns by 25 lines."
    expect_working_copy gone
    launch_redirect="</dev/null" start no_console sample.img
    expect_status 26
    expect_line "biosedit: the standard input and output must be a console."
    expect_working_copy gone
    launch_redirect=""
    finish
    exit
fi

# A terminal that cannot move the cursor is refused before anything is drawn.
launch_env="TERM=dumb" start dumb sample.img
expect_status 26
wait_for "biosedit: the terminal type 'dumb' cannot move the cursor."
expect_working_copy gone
launch_env=""

# Monochrome: the main menu's bar (0x7F) in reverse video, the other entries not.
launch_env="TERM=vt100" start vt100 sample.img
wait_for "Edit Defaults"
settle
bar=$(reverse_cells 6)
[ "${bar:30:13}" = "rrrrrrrrrrrrr" ] || fail "the bar is not in reverse video: ${bar:28:20}"
for r in 8 10 11 13 14; do
    cells=$(reverse_cells $r)
    [ "${cells:30:20}" = "...................." ] || fail "row $r is in reverse video: ${cells:28:24}"
done
# Its hot-key letters (yellow) underlined: the O of "Load Original Values".
cells=$(underlined_cells 8)
[ "${cells:30:20}" = ".....u.............." ] || fail "row 8's underlines: ${cells:28:24}"
keys q
wait_question "Quit without saving?"
keys y
expect_status 0
launch_env=""

finish
