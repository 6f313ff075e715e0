#!/usr/bin/env bash
# bioscfg logo and video against the real editor: Add New Logo and Add New
# Video in biosedit (tmux), saved, and `bioscfg logo` then `bioscfg video` on
# the same source and files write the same image byte for byte; `bioscfg
# extract` gives back each file placed, byte for byte; `bioscfg check` finds
# the editor's image sound; `bioscfg modules` shows the new sizes. Nothing of
# the builder's is left in the current directory.
# Usage: bioscfg_modules.sh BIOSEDIT BIOSCFG MAKE_SAMPLE_IMAGE MAKE_SAMPLE_BMP
set -euo pipefail
BIOSEDIT=$1 MAKE_SAMPLE=$3
BIOSCFG=$(realpath "$2") MAKE_BMP=$(realpath "$4")
export LC_ALL=C.UTF-8
source "$(dirname "$0")/lib.sh"
launch_env="LANG=C.UTF-8"


# run_ok ARGS...: bioscfg ARGS... succeeds, nothing on standard error.
run_ok() {
    local status=0
    "$BIOSCFG" "$@" 2> "$scratch/err" || status=$?
    [ "$status" -eq 0 ] && [ ! -s "$scratch/err" ] ||
        fail "bioscfg $*: status $status, $(cat "$scratch/err")"
}

d=$(prepare both)
"$MAKE_BMP" "$d/logo.bmp" --width 80 --height 40 --seed 3
head -c 20000 "$BIOSEDIT" > "$d/vid.bin"
export BIOSEDIT_PRN=$scratch/printer.txt
launch_env="$launch_env BIOSEDIT_PRN='$BIOSEDIT_PRN'"

start both sample.img
add_module l logo.bmp
add_module v vid.bin
wait_for "Edit Defaults"
keys x
wait_question "Save and Exit?"
keys y
wait_for "Output filename:"
typed EDITOR.ROM
keys Enter
expect_status 0
expect_source_unchanged

cd "$d"
run_ok logo sample.img with-logo.rom logo.bmp
run_ok video with-logo.rom both.rom vid.bin
cmp EDITOR.ROM both.rom >&2 || fail "bioscfg logo + video wrote other bytes than the editor"
cmp -s sample.img "$scratch/both.pristine" || fail "the source changed"
for f in SPLASH.MOD VIDFILE.MOD; do [ ! -e "$f" ] || fail "$f left behind"; done
! compgen -G '.biosedit-save*' >/dev/null || fail "a temporary file is left"
[ ! -s "$BIOSEDIT_PRN" ] || fail "printer: $(cat "$BIOSEDIT_PRN")"

# check: the editor's image holds, both its modules made by this builder
run_ok check EDITOR.ROM > check.txt
[ "$(grep -c $'\tok\t.*, made by this builder$' check.txt)" = 2 ] || fail "check: $(cat check.txt)"

# extract after logo / video: the placed files back, byte for byte
run_ok extract logo both.rom logo.back
cmp logo.bmp logo.back >&2 || fail "extract logo does not give back logo.bmp"
run_ok extract video both.rom vid.back
cmp vid.bin vid.back >&2 || fail "extract video does not give back vid.bin"

# modules: the new sizes, the video header's own mark and ROM footprint kept
run_ok modules both.rom > modules.txt
field() { awk -F'\t' -v a="$1" -v f="$2" '$1 == a && $2 == f { print $3 }' modules.txt; }
[ "$(field logo expanded_size)" = "$(stat -c %s logo.bmp)" ] || fail "logo expanded_size"
[ "$(field video expanded_size)" = 20000 ] || fail "video expanded_size"
[ "$(field logo compressed_size)" = "$(field logo rom_footprint)" ] || fail "logo rom_footprint"
[ "$(field video rom_footprint)" = 27648 ] || fail "video rom_footprint: the image's own is kept"
[ "$(field video mark)" = "0x0000 0xFFFC" ] || fail "video mark"

# --in-place: the image itself replaced by the same bytes
cp sample.img inplace.rom
run_ok logo --in-place inplace.rom logo.bmp
cmp with-logo.rom inplace.rom >&2 || fail "logo --in-place differs from logo to OUT"

# An empty file: a header and no data, extracted as an empty file; the
# builder's warning on standard error, naming the file as given.
: > empty.bin
"$BIOSCFG" logo sample.img empty.rom empty.bin 2> "$scratch/err" || fail "logo of empty.bin: status $?"
[ "$(cat "$scratch/err")" = "module builder: WARNING: Zero Length File Detected (empty.bin)" ] ||
    fail "logo of empty.bin: $(cat "$scratch/err")"
run_ok extract logo empty.rom empty.back
[ -f empty.back ] && [ ! -s empty.back ] || fail "extract of an empty logo"
run_ok check empty.rom
finish
