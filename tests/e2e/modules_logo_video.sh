#!/usr/bin/env bash
# Add New Logo and Add New Video in biosedit in a tmux pane: the module placed
# into the working copy and saved (decoded with liblhasa), a shorter second
# logo, the video header at 0xB000, an image without video (error 23), no file
# chosen or one that cannot be opened (13 / 19), a direct exit of the module
# builder (255, the terminal given back), and the whole typical use.
# usage: modules_logo_video.sh BIOSEDIT MAKE_SAMPLE_IMAGE MAKE_SAMPLE_BMP MODULE_UNPACK
BIOSEDIT=$1 MAKE_SAMPLE=$2
MAKE_BMP=$(realpath "$3") UNPACK=$(realpath "$4")
export LC_ALL=C.UTF-8
set -euo pipefail
source "$(dirname "$0")/lib.sh"

video=$((0xB000))

# le32 FILE OFFSET: the little-endian 32-bit number there.
le32() {
    local b
    read -r -a b < <(od -A n -t u1 -j "$2" -N 4 "$1")
    echo $((b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24))
}
# hex FILE OFFSET COUNT: the bytes there as hex digits.
hex() { od -A n -t x1 -j "$2" -N "$3" "$1" | tr -d ' \n'; }
# same_bytes A OFFSET_A B OFFSET_B COUNT
same_bytes() { cmp -s -i "$2:$4" -n "$5" "$1" "$3"; }

# expect_module FILE INPUT: the logo module of INPUT stands at offset 0 of
# FILE (the builder's header, bytes 23-26 equal to 19-22, then data that
# decodes to INPUT with liblhasa); its data size in $n.
expect_module() {
    n=$(le32 "$1" 19)
    [ "$(hex "$1" 0 11)" = 00000000003131004c1b05 ] || fail "header bytes 0-10: $(hex "$1" 0 11)"
    [ "$(le32 "$1" 15)" = "$(stat -c %s "$2")" ] || fail "expanded size"
    [ "$(hex "$1" 23 4)" = "$(hex "$1" 19 4)" ] || fail "ROM footprint != compressed size"
    "$UNPACK" "$1" 0 "$dir/unpacked" && cmp -s "$dir/unpacked" "$2" ||
        fail "the module does not decode to $(basename "$2")"
}

# A logo, saved: the output's first 27 + n bytes are the module (bytes 23-26
# equal 19-22), the rest as in the source, SPLASH.MOD gone, nothing printed.
d=$(prepare logo)
"$MAKE_BMP" "$d/logo.bmp"
start logo sample.img
add_module l logo.bmp
save_as out.img
expect_module "$d/out.img" "$d/logo.bmp"
size=$(stat -c %s "$d/sample.img")
same_bytes "$d/out.img" $((27 + n)) "$d/sample.img" $((27 + n)) $((size - 27 - n)) ||
    fail "the image beyond the logo changed"
[ ! -e "$d/SPLASH.MOD" ] || fail "SPLASH.MOD left behind"
[ -z "$(cat "$d/BIOSEDIT.PRN" 2>/dev/null)" ] || fail "printer: $(cat "$d/BIOSEDIT.PRN")"
expect_source_unchanged
first=$d/out.img first_n=$n

# A second, shorter logo over the first leaves the first one's tail.
d=$(prepare two_logos)
"$MAKE_BMP" "$d/logo.bmp"
"$MAKE_BMP" "$d/small.bmp" --width 16 --height 8 --seed 2
start two_logos sample.img
add_module l logo.bmp
add_module l small.bmp
save_as out.img
expect_module "$d/out.img" "$d/small.bmp"
((n < first_n)) || fail "the second logo is not shorter ($n, $first_n)"
same_bytes "$d/out.img" $((27 + n)) "$first" $((27 + n)) $((first_n - n)) ||
    fail "the first logo's tail is not kept"

# A video, saved: 0xB000 holds the image's own header with the new sizes in
# bytes 15-22, followed by the new module's data; the rest as in the source.
d=$(prepare video)
head -c 20000 "$BIOSEDIT" >"$d/vid.bin"
start video sample.img
add_module v vid.bin
save_as out.img
n=$(le32 "$d/out.img" $((video + 19)))
[ "$(hex "$d/out.img" $video 15)" = "$(hex "$d/sample.img" $video 15)" ] ||
    fail "video header bytes 0-14 changed"
[ "$(hex "$d/out.img" $((video + 23)) 4)" = "$(hex "$d/sample.img" $((video + 23)) 4)" ] ||
    fail "video header bytes 23-26 changed"
[ "$(le32 "$d/out.img" $((video + 15)))" = 20000 ] || fail "video expanded size"
"$UNPACK" "$d/out.img" $video "$d/unpacked" && cmp -s "$d/unpacked" "$d/vid.bin" ||
    fail "the video module does not decode to vid.bin"
same_bytes "$d/out.img" 0 "$d/sample.img" 0 $video || fail "the image before 0xB000 changed"
end=$((video + 27 + n))
same_bytes "$d/out.img" $end "$d/sample.img" $end $((size - end)) ||
    fail "the image beyond the video changed"
[ ! -e "$d/VIDFILE.MOD" ] || fail "VIDFILE.MOD left behind"

# No video firmware in the image: error 23, the working copy unchanged,
# VIDFILE.MOD gone.
d=$(prepare no_video)
"$MAKE_SAMPLE" "$d/sample.img" --no-video
head -c 2000 "$BIOSEDIT" >"$d/vid.bin"
start no_video sample.img
wait_for "Edit Defaults"
keys v
wait_for "Video filename:"
typed vid.bin
keys Enter
wait_for "ERROR 23"
expect_text 8 21 "BIOS must already have video present"
cmp -s "$d/QN____QN.BAK" "$d/sample.img" || fail "the working copy changed"
keys z
expect_status 23
cmp -s "$d/QN____QN.BAK" "$d/sample.img" || fail "the working copy changed"
[ ! -e "$d/VIDFILE.MOD" ] || fail "VIDFILE.MOD left behind"
expect_line "biosedit: ERROR 23 BIOS must already have video present"
expect_screen_given_back 3 # the error's line on row 2, after the fatal exit's newline

# No file chosen (Esc at the prompt, then Esc in the picker), a missing file
# and a read-only one: 13 for the logo, 19 for the video, the line on
# standard error naming the file and the reason.
for action in l:Logo:BMP:13 v:Video:*:19; do
    IFS=: read -r key what pattern error <<<"$action"
    for way in picker missing read_only; do
        d=$(prepare "${what}_$way")
        echo data >"$d/ro.bmp"
        chmod 444 "$d/ro.bmp"
        start "${what}_$way" sample.img
        wait_for "Edit Defaults"
        keys "$key"
        wait_for "$what filename:"
        case $way in
        picker)
            keys Escape
            wait_for "*.$pattern"
            keys Escape
            ;;
        missing) typed nosuch.bmp && keys Enter ;;
        read_only) typed ro.bmp && keys Enter ;;
        esac
        wait_for "ERROR $error"
        keys z
        expect_status "$error"
        case $way in
        picker) why="no file chosen in the file picker" ;;
        missing) why="nosuch.bmp: No such file or directory" ;;
        read_only) why="ro.bmp: Permission denied (the file is opened for reading and writing)" ;;
        esac
        expect_line "biosedit: ERROR $error $what File Select Error: $why"
        [ "$(cat "$d/ro.bmp")" = data ] || fail "ro.bmp changed"
        expect_working_copy present
    done
done

# A file of exactly 27 bytes (a header and no data): the builder ends the
# program at once with 255, its message in the printer file and on standard
# error; the terminal is given back with its modes and the cursor.
d=$(prepare direct_exit)
head -c 27 "$BIOSEDIT" >"$d/hdr.bin"
start direct_exit sample.img
add_module l hdr.bin
expect_status 255
[ "$(cat "$d/BIOSEDIT.PRN")" = $'ERROR: file HDR.bin has a header, but no data!\r' ] ||
    fail "printer: $(cat "$d/BIOSEDIT.PRN")"
wait_for "module builder: ERROR: file HDR.bin has a header, but no data!"
screen | grep -qF BEFORE-BIOSEDIT || fail "the screen before the start is not back"
expect_cursor shown
modes=$(stty -F "$(pane_tty)" -a)
grep -qw icanon <<<"$modes" && grep -qw echo <<<"$modes" || fail "terminal modes not given back: $modes"
expect_working_copy present

# The whole typical use: change "Summary screen:" on the Main page, add a
# logo, save as a new file, leave. The new file differs from the source only
# in the logo area, the changed bit of the settings block and its checksum.
d=$(prepare typical_use)
"$MAKE_BMP" "$d/logo.bmp"
start typical_use sample.img
wait_for "Edit Defaults"
keys Enter
wait_for "IO Devices"
keys M Enter Enter Enter Enter Enter Enter Enter Enter Enter Home Escape
wait_for "Disabled"
keys Escape
add_module l logo.bmp
save_as new.img
expect_module "$d/new.img" "$d/logo.bmp"
block=$((0x3C010))
changed=$({ cmp -l "$d/sample.img" "$d/new.img" || true; } |
    awk -v logo=$((27 + n)) '$1 - 1 >= logo { print $1 - 1 }')
[ "$changed" = "$((block + 10))
$((block + 15))" ] || fail "outside the logo area, changed bytes: $(echo $changed)"
expect_working_copy gone
expect_source_unchanged

finish
