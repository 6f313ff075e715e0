#!/usr/bin/env bash
# biosedit's ways out in a tmux pane: the exit statuses of real scenarios, the
# working copy gone after a normal exit and kept after a fatal one, the
# source image unchanged, and Alt+X in the menu, a setup page, the start-up
# picker and the error window (No goes back exactly where the user was).
# usage: editor_exits.sh BIOSEDIT MAKE_SAMPLE_IMAGE NO_MEMORY_LIBRARY
BIOSEDIT=$1 MAKE_SAMPLE=$2 NO_MEMORY=$(realpath "$3")
export LC_ALL=C.UTF-8
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# expect_error N TEXT [WHAT]: the error window with its number and text,
# dismissed with a key; the program ends with status N, and below the screen
# given back standard error has one line naming the error and after it WHAT
# (the file concerned and why), if given. That line starts on row 2, after
# the one newline of the fatal exit.
expect_error() {
    local number line
    number=$(printf %02d "$1")
    wait_for "ERROR $number" || return 0
    expect_text 6 36 "ERROR $number"
    expect_text 8 21 "$2"
    expect_text 11 35 "Press a key"
    expect_attr 11 35 4E
    keys z
    expect_status "$1"
    line="biosedit: ERROR $number $(sed 's/^ *//' <<<"$2")${3:+: $3}"
    expect_line "$line"
    expect_text 2 0 "${line:0:80}"
    expect_screen_given_back $((2 + (${#line} + 79) / 80))
}

# alt_x_no WHAT: Alt+X asks "Quit without saving?"; No gives back the screen
# exactly as it was, characters and colours, and the cursor as it was.
alt_x_no() {
    local before cursor
    before=$(screen -e)
    cursor=$(cursor)
    keys M-x
    wait_question "Quit without saving?" || return 0
    expect_cursor shown
    keys n
    wait_gone "Quit without saving?"
    [ "$(screen -e)" = "$before" ] || fail "$1 is not as it was"
    [ "$(cursor)" = "$cursor" ] || fail "the cursor in $1 is not as it was"
}
# alt_x_yes: Alt+X answered Yes ends with 0, without a working copy left.
alt_x_yes() {
    keys M-x
    wait_question "Quit without saving?" || return 0
    keys y
    expect_status 0
    expect_working_copy gone
    expect_source_unchanged
}

# Alt+X in the main menu, on a setup page and in the start-up picker (there
# before any working copy was made).
start alt_x_menu sample.img
wait_for "Edit Defaults"
keys Down Down Down
alt_x_no "the menu"
expect_attr 11 31 7F
alt_x_yes
expect_screen_given_back

start alt_x_setup_page sample.img
wait_for "Edit Defaults"
keys e
wait_for "Legacy Diskette A:"
keys Down
alt_x_no "the setup page"
alt_x_yes
expect_screen_given_back

start alt_x_picker
wait_for "SELECT SOURCE FILE"
keys Down
alt_x_no "the picker"
alt_x_yes

# Esc in the start-up picker: error 1, no working copy; two arguments show
# the picker too.
start no_input_file sample.img other.img
wait_for "SELECT SOURCE FILE"
keys Escape
expect_error 1 "        No input file selected"
expect_working_copy gone
expect_source_unchanged

# Error 2: a missing source, a read-only one, and the working copy itself
# (refused before anything is truncated). The read-only one, named in other
# case, with standard error in a file: exactly one line there, naming the
# source as given.
start missing_source absent.img
expect_error 2 "       Cannot open source file" "absent.img: No such file or directory"
expect_working_copy gone

d=$(prepare read_only_source)
chmod 444 "$d/sample.img"
launch_redirect="2>'$d/.stderr'"
start read_only_source SAMPLE.IMG
wait_for "ERROR 02"
expect_text 8 21 "       Cannot open source file"
keys z
expect_status 2
expect_screen_given_back 2
launch_redirect=
[ "$(text_of "$d/.stderr")" = "biosedit: ERROR 02 Cannot open source file: SAMPLE.IMG: Permission denied (the image is opened for reading and writing)" ] ||
    fail "standard error after the fatal exit: $(cat "$d/.stderr")"
[ "$(wc -l <"$d/.stderr")" = 1 ] || fail "more than one line on standard error"
expect_source_unchanged
expect_source_unchanged

d=$(prepare source_is_working_copy)
cp "$d/sample.img" "$d/QN____QN.BAK"
cp "$d/sample.img" "$d/pristine"
start source_is_working_copy QN____QN.BAK
expect_error 2 "       Cannot open source file" "QN____QN.BAK: this directory's working copy"
cmp -s "$d/QN____QN.BAK" "$d/pristine" || fail "the old working copy was changed"

# Error 3: the working copy cannot be created.
d=$(prepare backup_is_a_directory)
mkdir "$d/QN____QN.BAK"
start backup_is_a_directory sample.img
expect_error 3 "       Cannot open backup file" "QN____QN.BAK: Is a directory"
[ -d "$d/QN____QN.BAK" ] || fail "the directory is gone"
expect_source_unchanged

# Error 5: no settings block; the working copy stays after the fatal exit,
# and with Alt+X in the error window's wait, No goes back to it.
d=$(prepare no_block)
head -c 262144 /dev/zero >"$d/sample.img"
start no_block sample.img
wait_for "ERROR 05"
keys M-x
wait_question "Quit without saving?"
keys n
wait_gone "Quit without saving?"
expect_error 5 "  Unable to locate BCPOEM structure!" \
    "sample.img: no settings block at or after 0x30000"
expect_working_copy present
expect_source_unchanged

# Error 9: the image ends less than 73 bytes after the signature.
d=$(prepare cut_block)
"$MAKE_SAMPLE" "$d/sample.img" --size 0x42000 --block-offset 0x3FFCE
truncate -s $((0x40000)) "$d/sample.img"
start cut_block sample.img
expect_error 9 "           File Read Error" "sample.img: the file ends inside the settings block"
expect_working_copy present
expect_source_unchanged

# (Linux only: the library is preloaded into a Linux program.)
if ! on_wine; then
# Error 0 when no memory can be had: the screen cannot be saved and the error
# window cannot open either, so the error is written on the terminal given
# back, and the status is 25, never 0. (The sanitizer runtime is let stand
# behind the preloaded library.)
launch_env="LD_PRELOAD='$NO_MEMORY' ASAN_OPTIONS='${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0'"
start no_memory sample.img
expect_status 25
expect_line "biosedit: ERROR 00 Internal Program Error (the error window could not be opened)"
screen | grep -qF BEFORE-BIOSEDIT || fail "the screen before the start is not back"
expect_working_copy gone
expect_source_unchanged
launch_env=
fi

finish
