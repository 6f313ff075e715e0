#!/usr/bin/env bash
# biosedit in an 80x25 tmux pane: the frame, the status line and the main
# menu at their positions and in their colours, the bar's moves, and the
# screen given back at the exit.
# usage: editor_screen.sh BIOSEDIT MAKE_SAMPLE_IMAGE
BIOSEDIT=$1 MAKE_SAMPLE=$2
export LC_ALL=C.UTF-8
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start main_menu sample.img
wait_for "Edit Defaults"
expect_text 24 2 "QN BIOS EDITOR"
expect_attr 24 2 1F
expect_text 24 31 "Press [ESC] to Exit"
expect_attr 24 31 1E
expect_attr 24 49 1E
expect_text 24 69 "Rls. 0.06"
expect_attr 24 77 1F
expect_attr 0 0 1F
expect_attr 23 79 1F
row 4 | grep -qF "[ MAIN MENU ]" || fail "no menu title"
expect_text 4 28 "╔"
expect_text 16 51 "╝"
expect_attr 17 30 07 # the frame's shadow
# row, text, column of the quick-select character
while IFS=, read -r r text q; do
    expect_text "$r" 30 "$text"
    expect_attr "$r" "$q" 1E
done <<'ROWS'
8,Load Original Values,35
10,Add New Logo,38
11,Add New Video,38
13,Save and Exit,40
14,Quit Without Saving,30
ROWS
expect_text 6 30 "Edit Defaults"
expect_attr 6 30 7F
expect_attr 6 42 7F
expect_attr 8 31 1F
for r in 5 7 9 12 15; do
    expect_text "$r" 29 "                      "
done
expect_cursor hidden
# Up from the first entry wraps to the last; End and Home; the bar moves.
keys Up
expect_attr 14 31 7F
expect_attr 6 31 1F
keys Home
expect_attr 6 31 7F
keys End
expect_attr 14 31 7F
keys Down Down
expect_attr 8 31 7F
keys Left Right
expect_attr 8 31 7F
keys q y
expect_normal_exit
finish
