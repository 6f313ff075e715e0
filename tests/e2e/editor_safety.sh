#!/usr/bin/env bash
# What biosedit must never harm, in a tmux pane: a second editor in the same
# directory, a source that is no regular file (a FIFO, a device node), a save
# onto a FIFO or a device node, and the tail of a shorter hex value. FIFOs and
# device nodes are made in the scenario's own directory, never a system one.
# usage: editor_safety.sh BIOSEDIT MAKE_SAMPLE_IMAGE
BIOSEDIT=$1 MAKE_SAMPLE=$2
export LC_ALL=C.UTF-8
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# make_device DIR/NAME MAJOR MINOR: a character device node; false (with a
# note) where this system does not allow one.
make_device() {
    mknod "$1" c "$2" "$3" 2>/dev/null && return 0
    echo "note: mknod not allowed here; skipping the device node $(basename "$1")"
    return 1
}

# Two editors in one directory: the second ends with error 3 while the first
# runs, the first's working copy untouched; the first then saves its image.
d=$(prepare two_editors)
"$MAKE_SAMPLE" "$d/other.img" --size 0x100000 >/dev/null
cp "$d/other.img" "$scratch/other.pristine"
start two_editors sample.img
wait_for "Edit Defaults"
first=$pane
open_pane second 80 25 "$d" \
    "$(biosedit_command other.img); echo \"status=\$?\" > '$d/.status-second'; sleep 600"
wait_for "ERROR 03"
expect_text 8 21 "       Cannot open backup file"
keys z
second_ended() { [ -s "$d/.status-second" ]; }
poll second_ended || true
[ "$(cat "$d/.status-second" 2>/dev/null)" = status=3 ] ||
    fail "the second editor: $(cat "$d/.status-second" 2>/dev/null || echo still running)"
expect_line "biosedit: ERROR 03 Cannot open backup file: QN____QN.BAK: in use by another biosedit in this directory"
pane=$first
cmp -s "$d/QN____QN.BAK" "$d/sample.img" || fail "the first editor's working copy changed"
cmp -s "$d/other.img" "$scratch/other.pristine" || fail "the second source changed"
keys x
wait_question "Save and Exit?"
keys y
wait_for "Output filename:"
typed out.img
keys Enter
expect_status 0
cmp -s "$d/out.img" "$d/sample.img" || fail "the first editor did not save its own image"
expect_working_copy gone
expect_source_unchanged

# (Linux only: FIFOs and device nodes.)
if ! on_wine; then
# A source that is no regular file ends with error 2 before a working copy
# exists: a FIFO (which would hang the start) and /dev/zero's device number
# (which would fill the disk).
d=$(prepare fifo_source)
mkfifo "$d/pipe.img"
sources=(fifo_source:pipe.img)
d=$(prepare device_source)
make_device "$d/zero.img" 1 5 && sources+=(device_source:zero.img)
for entry in "${sources[@]}"; do
    start "${entry%%:*}" "${entry#*:}"
    wait_for "ERROR 02"
    expect_text 8 21 "       Cannot open source file"
    keys z
    expect_status 2
    expect_line "biosedit: ERROR 02 Cannot open source file: ${entry#*:}: not a regular file"
    expect_working_copy gone
    expect_source_unchanged
done
[ -p "$scratch/fifo_source/pipe.img" ] || fail "the FIFO is gone"

# A save onto an existing FIFO or device node (also one named with
# backslashes) brings the prompt back, as a read-only file does, and leaves
# the node as it was; a good name then saves.
d=$(prepare special_targets)
mkfifo "$d/out.fifo"
targets=(out.fifo)
make_device "$d/null.dev" 1 3 && targets+=(null.dev)
mkdir "$d/dev" # a device named with the DOS separator, as \dev\null would be
make_device "$d/dev/null" 1 3 && targets+=('dev\null')
start special_targets sample.img
wait_for "Edit Defaults"
keys x
wait_question "Save and Exit?"
keys y
wait_for "Output filename:"
for name in "${targets[@]}"; do
    typed "$name"
    keys Enter
    wait_for "Output filename:"
    expect_text 10 38 "            " # asked anew with an empty field
done
typed new.img
keys Enter
expect_status 0
cmp -s "$d/new.img" "$d/sample.img" || fail "new.img differs from the source"
[ -p "$d/out.fifo" ] || fail "the FIFO was replaced"
if [ "${#targets[@]}" -gt 1 ]; then
    [ -c "$d/null.dev" ] || fail "the device node was replaced"
    [ -c "$d/dev/null" ] || fail "the device node named dev\\null was replaced"
fi
if compgen -G "$d/.biosedit-save*" >/dev/null || compgen -G "$d/dev/.biosedit-save*" >/dev/null; then
    fail "a temporary file was left"
fi

fi

# Memory Windows shows "D000h" for mem_cs0's base (four digits on a page of
# three, put into the block's bytes 18-19); C80 typed over it is drawn as
# "C80h" with the rest of the field blank.
d=$(prepare hex_tail)
printf '\x00\xd0' | dd of="$d/sample.img" bs=1 seek=$((0x3C010 + 18)) conv=notrunc status=none
start hex_tail sample.img
wait_for "Edit Defaults"
keys Enter
wait_for "Memory Windows"
keys e
wait_for "Memory Window - mem_cs0"
expect_text 7 26 "D000h"
keys Enter
typed C80
keys Enter
wait_for "C80h"
expect_text 7 21 "     C80h  "
keys Escape Escape
wait_for "Edit Defaults"
keys M-x
wait_question "Quit without saving?"
keys y
expect_status 0
expect_source_unchanged
finish
