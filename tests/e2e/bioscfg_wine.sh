#!/usr/bin/env bash
# bioscfg.exe under Wine against the Linux bioscfg: each row of the table runs
# both programs, each in a fresh copy of the same folder of images, and they
# must end with the same status, the same bytes on standard output and on
# standard error, and leave the same files with the same bytes: listings,
# get, set, apply (a file and "-"), diff, modules, logo, video, extract and
# the error rows of every status. Also: bioscfg.exe imports no MinGW DLL.
# Usage: bioscfg_wine.sh BIOSCFG BIOSCFG_EXE MAKE_SAMPLE_IMAGE MAKE_SAMPLE_BMP
set -uo pipefail
BIOSCFG=$(realpath "$1") EXE=$(realpath "$2") SAMPLE=$(realpath "$3") BMP=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/wine_lib.sh"
boot_wine

# The folder each row starts from.
fixture=$scratch/fixture
mkdir "$fixture"
(
    cd "$fixture" || exit 1
    "$SAMPLE" src.rom
    "$SAMPLE" other.rom --seed 5
    "$SAMPLE" novideo.rom --no-video
    head -c $((0x40000)) /dev/zero > blank.rom
    "$SAMPLE" late.rom --block-offset 0x3DFE0
    head -c $((0x3DFE0 + 37)) late.rom > cut.rom
    cp other.rom readonly.rom && chmod a-w readonly.rom
    mkdir adir
    "$BMP" logo.bmp --width 80 --height 40 --seed 3
    head -c 20000 "$SAMPLE" > vid.bin
    head -c 27 src.rom > header27.bin
    head -c 49152 /dev/urandom > big.bin
    printf 'summary_screen = Enabled\nnumlock = Off\n' > changes.txt
    printf 'summary_screen = Disabled\nnumlock = Sometimes\n' > bad-value.txt
    "$BIOSCFG" logo src.rom with-logo.rom logo.bmp
)

# run HOST STDIN ARGS...: one program in a fresh copy of the fixture.
run() {
    local host=$1 input=$2 dir=$scratch/$1
    shift 2
    rm -rf "$dir"
    cp -a "$fixture" "$dir"
    local program=("$BIOSCFG")
    [ "$host" = windows ] && program=("$wine" "$EXE")
    (cd "$dir" && BIOSEDIT_PRN=printer.txt "${program[@]}" "$@" < "$input" > ../$host.out 2> ../$host.err)
    echo $? > "$scratch/$host.status"
}

# row STATUS ARGS...: both programs end with STATUS and agree on everything.
# STDIN (a fixture file) is their standard input when set.
row() {
    local status=$1 input=${STDIN:+$fixture/$STDIN}
    shift
    run linux "${input:-/dev/null}" "$@"
    run windows "${input:-/dev/null}" "$@"
    local problem=""
    [ "$(cat "$scratch/linux.status")" = "$status" ] ||
        problem="the Linux program ended with $(cat "$scratch/linux.status")"
    [ -z "$problem" ] && [ "$(cat "$scratch/windows.status")" != "$status" ] &&
        problem="bioscfg.exe ended with $(cat "$scratch/windows.status"): $(head -c 300 "$scratch/windows.err")"
    [ -z "$problem" ] && ! cmp -s "$scratch/linux.out" "$scratch/windows.out" &&
        problem="standard output differs: $(diff "$scratch/linux.out" "$scratch/windows.out" | head -5)"
    [ -z "$problem" ] && ! cmp -s "$scratch/linux.err" "$scratch/windows.err" &&
        problem="standard error differs: $(diff "$scratch/linux.err" "$scratch/windows.err" | head -5)"
    [ -z "$problem" ] && ! diff -r "$scratch/linux" "$scratch/windows" > "$scratch/files.diff" &&
        problem="the files differ: $(head -5 "$scratch/files.diff")"
    if [ -n "$problem" ]; then
        fail "bioscfg $*: $problem"
    else
        echo "ok   $status bioscfg $*"
    fi
}

# windows_row STATUS LINE ARGS...: where Windows differs (its device names, a
# folder that cannot be opened as a file), bioscfg.exe alone ends with STATUS
# and LINE on standard error, nothing on standard output, no file changed.
windows_row() {
    local status=$1 line=$2
    shift 2
    run windows /dev/null "$@"
    local problem=""
    [ "$(cat "$scratch/windows.status")" = "$status" ] ||
        problem="ended with $(cat "$scratch/windows.status")"
    [ -z "$problem" ] && [ "$(cat "$scratch/windows.err")" != "bioscfg: $line" ] &&
        problem="standard error: $(cat "$scratch/windows.err")"
    [ -z "$problem" ] && [ -s "$scratch/windows.out" ] && problem="wrote to standard output"
    [ -z "$problem" ] && ! diff -r "$fixture" "$scratch/windows" > "$scratch/files.diff" &&
        problem="files changed: $(head -5 "$scratch/files.diff")"
    if [ -n "$problem" ]; then
        fail "bioscfg.exe $*: $problem"
    else
        echo "ok   $status bioscfg.exe $*"
    fi
}

dlls=$(x86_64-w64-mingw32-objdump -p "$EXE" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')
if [ -n "$dlls" ] && ! grep -qiE 'lib(stdc|gcc|winpthread)' <<< "$dlls"; then
    echo "ok   bioscfg.exe imports only $dlls"
else
    fail "bioscfg.exe imports: ${dlls:-nothing readable}"
fi

row 0 list src.rom
row 0 list --json src.rom
row 0 get src.rom summary_screen numlock mem_window.0.base
row 0 options numlock
row 0 set src.rom out.rom summary_screen=Enabled io_window.1.base=3F8
row 0 set --in-place src.rom numlock=Off
row 0 apply src.rom out.rom changes.txt
STDIN=changes.txt row 0 apply src.rom out.rom -
row 0 diff src.rom src.rom
row 1 diff src.rom other.rom
row 0 modules src.rom
row 0 logo src.rom out.rom logo.bmp
row 0 video src.rom out.rom vid.bin
row 0 extract logo with-logo.rom back.bmp
# errors: unknown key or value, no block, unreadable or unwritable files,
# module errors, the builder's own exit, usage
row 3 set src.rom out.rom sumary_screen=Enabled
row 3 set src.rom out.rom io_window.1.base=0x10000
row 3 apply src.rom out.rom bad-value.txt
row 4 list blank.rom
row 4 get cut.rom numlock
row 5 list missing.rom
row 5 set src.rom readonly.rom numlock=On
row 5 set src.rom adir numlock=On
row 5 set src.rom nodir/new.rom numlock=On
row 6 extract video novideo.rom out.rom
row 6 video novideo.rom out.rom vid.bin
row 6 logo src.rom out.rom big.bin
row 255 logo src.rom out.rom header27.bin
row 2 set src.rom src.rom numlock=On
row 2 frobnicate
windows_row 5 "adir: cannot read: Is a directory" list adir
windows_row 5 'NUL: cannot read: not a regular file' list NUL
windows_row 5 "nul: cannot read: not a regular file" modules nul
windows_row 5 "NUL: cannot write: not a regular file" set src.rom NUL numlock=On
windows_row 5 "adir\\COM1.ROM: cannot write: not a regular file" set src.rom 'adir\COM1.ROM' numlock=On
windows_row 5 "lpt9: cannot write: not a regular file" extract logo with-logo.rom lpt9
finish
