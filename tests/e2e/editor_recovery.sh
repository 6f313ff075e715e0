#!/usr/bin/env bash
# The recovery file of biosedit in a tmux pane: after edits on three pages,
# an end without saving (error 13 by Esc, Esc at "Add New Logo"; the module
# builder's own exit; the pane killed, SIGHUP; the pane killed under a
# biosedit in a session of its own, so that no SIGHUP comes and the terminal
# is found gone: status 1 and a line saying so; SIGTERM) leaves QN____QN.CHG
# holding those settings, the last line on standard error names it, and
# `bioscfg apply` of it on the source gives the image the editor saves after
# the same edits, byte for byte. A normal exit ("Quit without saving?" Yes,
# or a save) leaves none and removes one an earlier run left.
# usage: editor_recovery.sh BIOSEDIT MAKE_SAMPLE_IMAGE BIOSCFG
BIOSEDIT=$1 MAKE_SAMPLE=$2 BIOSCFG=$3
export LC_ALL=C.UTF-8
set -euo pipefail
source "$(dirname "$0")/lib.sh"

notice="biosedit: the settings changed and not saved are in QN____QN.CHG; to get them back: bioscfg apply sample.img OUT QN____QN.CHG"

# Main's "Summary screen:" to Disabled, Advanced's "USB Host Controller:" to
# Disabled, the first memory window's size to 1Fh; back in the main menu.
edit_three_pages() {
    wait_for "Edit Defaults"
    keys Enter
    wait_for "Memory Windows"
    keys M Enter Enter Enter Enter Enter Enter Enter Enter Enter Home Escape
    keys A Home Escape
    keys e 1 f Enter Escape Escape
    wait_for "Edit Defaults"
}

# saved_as NAME: save_as NAME, a normal exit, with the line naming the file
# written below the screen given back.
saved_as() {
    save_as "$1"
    expect_working_copy gone
    expect_source_unchanged
    expect_screen_given_back 2
}

# The image the editor saves after those edits, for the comparisons below.
start saved sample.img
edit_three_pages
saved_as saved.img
saved="$dir/saved.img"

# expect_recovered: QN____QN.CHG holds the three settings and nothing else,
# stderr (in ../NAME.err) ends with the notice, and bioscfg apply of the file
# gives the saved image.
expect_recovered() {
    local chg="$dir/QN____QN.CHG"
    poll test -s "$chg" || { fail "no QN____QN.CHG"; return 0; }
    [ "$(text_of "$chg" | grep -v '^#')" = "summary_screen = Disabled
usb_host = Disabled
mem_window.0.size = 1Fh" ] || fail "QN____QN.CHG holds: $(cat "$chg")"
    text_of "$chg" | grep -qx "# Settings changed in sample.img by biosedit and not saved." ||
        fail "no comment names the source"
    [ ! -e "$dir/QN____QN.CHG~" ] || fail "the temporary file was left"
    poll grep -qF "$notice" "$scratch/$scenario.err" || true
    [ "$(text_of "$scratch/$scenario.err" | tail -n 1)" = "$notice" ] ||
        fail "the last line on stderr is: $(tail -n 1 "$scratch/$scenario.err")"
    (cd "$dir" && "$BIOSCFG" apply sample.img recovered.img QN____QN.CHG) ||
        fail "bioscfg apply refused QN____QN.CHG"
    cmp -s "$dir/recovered.img" "$saved" || fail "the recovered image differs from the saved one"
    expect_source_unchanged
}

# The pid of biosedit in the pane (the child of the pane's shell).
biosedit_pid() { pgrep -P "$(tm display -p -t "$pane" '#{pane_pid}')" -x biosedit; }

endings=(error13 builder_exit sighup terminal_gone sigterm)
on_wine && endings=(error13 builder_exit) # the signals and sessions are Linux's
for ending in "${endings[@]}"; do
    launch_redirect="2>../$ending.err"
    launch_env=""
    [ "$ending" = terminal_gone ] &&
        launch_env="setsid -w bash -c '\"\$0\" \"\$@\"; echo status=\$? >.status'"
    start "$ending" sample.img
    edit_three_pages
    case $ending in
    error13)
        keys l
        wait_for "Logo filename:"
        keys Escape
        wait_for "*.BMP"
        keys Escape
        wait_for "ERROR 13"
        keys z
        expect_status 13
        ;;
    builder_exit) # a file of 27 bytes: a module header and no data
        head -c 27 /dev/zero >"$dir/HEADER.BMP"
        add_module l HEADER.BMP
        expect_status 255
        ;;
    sighup) tm kill-pane -t "$pane" ;;
    terminal_gone)
        tm kill-pane -t "$pane" # the pane's shell goes with it; the wrapper writes .status
        expect_status 1
        grep -qxF "biosedit: the terminal has gone" "$scratch/$ending.err" ||
            fail "no line says the terminal has gone: $(cat "$scratch/$ending.err")"
        ;;
    sigterm)
        kill -TERM "$(biosedit_pid)"
        expect_status 143
        ;;
    esac
    expect_recovered
done
launch_redirect="" launch_env=""

# Normal exits leave no recovery file, and take away one an earlier run left:
# "Quit without saving?" answered Yes after edits, and a save.
for ending in quit save; do
    d=$(prepare "normal_$ending")
    echo "summary_screen = Enabled" >"$d/QN____QN.CHG"
    start "normal_$ending" sample.img
    edit_three_pages
    if [ $ending = quit ]; then
        keys q
        wait_question "Quit without saving?"
        keys y
        expect_normal_exit
    else
        saved_as out.img
    fi
    [ ! -e "$dir/QN____QN.CHG" ] || fail "QN____QN.CHG after a normal exit ($ending)"
done

finish
