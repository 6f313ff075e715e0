#!/usr/bin/env bash
# Saving from biosedit in a tmux pane: the output prompt and picker, names
# that bring the prompt back, a cancelled save (ERROR 10, back to the menu
# with the frame intact), an existing file replaced, and a save that fails on
# a full file system (the existing file kept, no temporary file left); the
# source replaced by a save under its own name; the line naming the file
# written after the exit.
# usage: editor_save.sh BIOSEDIT MAKE_SAMPLE_IMAGE
BIOSEDIT=$1 MAKE_SAMPLE=$2
export LC_ALL=C.UTF-8
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# Opens the output prompt through "Save and Exit".
to_output_prompt() {
    wait_for "Edit Defaults"
    keys x
    wait_question "Save and Exit?"
    keys y
    wait_for "Output filename:"
}
# expect_saved FILE [SHOWN]: saved as FILE, the line after the exit naming
# it as SHOWN (the path the file was written under: the name as typed for a
# new file, the real path of a file replaced).
expect_saved() {
    expect_status 0
    cmp -s "$1" "$dir/sample.img" || fail "$1 differs from the source"
    expect_working_copy gone
    expect_source_unchanged
    expect_line "biosedit: wrote ${2:-$(basename "$1")}"
}
# pick NAME: moves the picker's bar onto NAME and chooses it.
pick() {
    wait_for "$1" || return 0
    local r
    r=$(($(screen | grep -nF " $1 " | cut -d: -f1 | head -1) - 1))
    for _ in $(seq 10); do
        [ "$(attr_at "$r" 11)" = 70 ] && break
        keys Down
    done
    [ "$(attr_at "$r" 11)" = 70 ] || fail "the picker's bar did not reach $1"
    keys Enter
}
no_temporary_files() { # DIR
    ! compgen -G "$1/.biosedit-save*" >/dev/null || fail "a temporary file was left in $1"
}

# Esc, or Enter on an empty name, opens the picker; Esc there shows ERROR 10
# and the menu comes back as it was; a later save works as a first one.
for first in Escape Enter; do
    start "cancel_$first" sample.img
    wait_for "Edit Defaults"
    settle # the whole menu drawn before it is kept
    menu=$(screen)
    to_output_prompt
    keys "$first"
    wait_for "*.*"
    keys Escape
    wait_for "ERROR 10"
    expect_text 8 21 "        No output file selected"
    keys z
    wait_gone "ERROR 10"
    [ "$(screen)" = "$menu" ] || fail "the menu screen is not as it was"
    [ "$(ls "$dir")" = "QN____QN.BAK
sample.img" ] || fail "files were made: $(ls "$dir")"
    to_output_prompt
    typed out.img
    keys Enter
    expect_saved "$dir/out.img"
done

# Names that cannot be written bring the prompt back before any file is made:
# a read-only file, the working copy, a wildcard, a directory; the working
# copy picked in the picker too. Then a good name saves.
d=$(prepare refused_names)
echo old >"$d/ro.img"
chmod 444 "$d/ro.img"
mkdir "$d/sub"
start refused_names sample.img
to_output_prompt
for name in ro.img QN____QN.BAK 'a*.img' sub; do
    typed "$name"
    keys Enter
    row 10 | grep -qF "Output filename:" || fail "no prompt after $name"
    expect_text 10 38 "            " # asked anew with an empty field
done
keys Escape
pick QN____QN.BAK
wait_for "Output filename:"
[ "$(ls "$d")" = "QN____QN.BAK
ro.img
sample.img
sub" ] || fail "files were made: $(ls "$d")"
[ "$(cat "$d/ro.img")" = old ] || fail "ro.img changed"
typed new.img
keys Enter
expect_saved "$d/new.img"
no_temporary_files "$d"

# An existing writable file is replaced, here one chosen in the picker.
d=$(prepare replace_picked)
echo old >"$d/target.img"
start replace_picked sample.img
to_output_prompt
keys Enter
pick target.img
expect_saved "$d/target.img" "$(real_path "$d/target.img")"
no_temporary_files "$d"

# (Linux only from here: inodes, permission bits, a mounted file system.)
if on_wine; then
    finish
    exit
fi

# Saving under the source's own name replaces the source: a new file under
# that name, with the old one's permission bits; a hard link to the old file
# keeps the old image.
d=$(prepare own_name)
chmod 640 "$d/sample.img"
ln "$d/sample.img" "$d/link.img"
old_inode=$(stat -c %i "$d/sample.img")
start own_name sample.img
to_output_prompt
typed sample.img
keys Enter
expect_status 0
expect_line "biosedit: wrote $(realpath "$d/sample.img")"
[ "$(stat -c %i "$d/sample.img")" != "$old_inode" ] || fail "the source was written in place"
[ "$(stat -c %i "$d/link.img")" = "$old_inode" ] || fail "the hard link lost the old image"
[ "$(stat -c %a "$d/sample.img")" = 640 ] || fail "mode $(stat -c %a "$d/sample.img"), not 640"
expect_source_unchanged # nothing was edited: the new image equals the old
expect_working_copy gone
no_temporary_files "$d"

# A save onto a full file system ends with error 10 and keeps the file that
# was there; the working copy stays, as after every fatal exit.
d=$(prepare full_disk)
mkdir "$d/full"
if mount -t tmpfs -o size=64k tmpfs "$d/full" 2>/dev/null; then
    at_exit "umount '$d/full' 2>/dev/null"
    head -c 1000 /dev/urandom >"$d/full/out.img"
    cp "$d/full/out.img" "$d/old.img"
    start full_disk sample.img
    to_output_prompt
    typed 'full\out.img'
    keys Enter
    wait_for "ERROR 10"
    keys z
    expect_status 10
    expect_line "biosedit: ERROR 10 No output file selected: $(realpath "$d/full/out.img"): No space left on device"
    cmp -s "$d/full/out.img" "$d/old.img" || fail "the existing file was changed"
    [ "$(ls -A "$d/full")" = out.img ] || fail "left in the full file system: $(ls -A "$d/full")"
    expect_working_copy present
    expect_source_unchanged
    umount "$d/full"
else
    echo "note: cannot mount a tmpfs here; the full-disk save is shown by the unit tests only"
fi
finish
