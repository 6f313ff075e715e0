#!/usr/bin/env bash
# bioscfg from the command line, every failure: its status, one line on
# standard error naming the cause, nothing on standard output, and the image,
# an existing OUT and the changes file unchanged (cmp), no temporary file left.
# Usage: bioscfg_errors.sh BIOSCFG MAKE_SAMPLE_IMAGE
set -euo pipefail
BIOSCFG=$(realpath "$1")
SAMPLE=$(realpath "$2")
source "$(dirname "$0")/lib.sh"
cd "$scratch"

"$SAMPLE" src.rom
"$SAMPLE" old-out.rom --seed 5              # an existing OUT
"$SAMPLE" late.rom --block-offset 0x3DFE0   # block 32 bytes before a chunk's end ...
head -c $((0x3DFE0 + 37)) late.rom > cut.rom  # ... and the file ends inside it
head -c $((0x40000)) /dev/zero > blank.rom
head -c $((0x30000 + 8192)) src.rom > short.rom # the block lies past its end
mkdir adir
cp old-out.rom readonly.rom && chmod a-w readonly.rom
printf 'summary_screen = Disabled\nnumlock = Sometimes\n' > bad-value.txt
printf 'summary_screen Disabled\n' > bad-line.txt
"$SAMPLE" novideo.rom --no-video
head -c 3000 src.rom > small.bin
head -c 49152 /dev/urandom > big.bin          # its module data is larger than 40960 bytes
head -c 27 src.rom > header27.bin            # a module header and no data
mkfifo fifo
"$BIOSCFG" logo src.rom with-logo.rom small.bin 2>/dev/null # small.bin does not compress
cp src.rom corrupt.rom # the logo's code-length table claims 31 entries of 19
printf '\xff' | dd of=corrupt.rom bs=1 seek=$((27 + 6)) conv=notrunc status=none
export BIOSEDIT_PRN=$scratch/printer.txt
for f in *; do [ -f "$f" ] && cp "$f" "$f.orig"; done
mkdir -p "$scratch/tmp" && export TMPDIR=$scratch/tmp

# expect STATUS MESSAGE_START ARGS...: the run fails so, and changes nothing.
expect() {
    local status=$1 message=$2
    shift 2
    local got=0
    "$BIOSCFG" "$@" > out.txt 2> err.txt || got=$?
    local problem=""
    [ "$got" -eq "$status" ] || problem="status $got, expected $status"
    [ -z "$problem" ] && [ -s out.txt ] && problem="wrote to standard output"
    local first
    first=$(head -n1 err.txt)
    # the module builder's own exits have their own prefix
    [[ "$message" == "module builder: "* ]] || message="bioscfg: $message"
    [ -z "$problem" ] && [[ "$first" != "$message"* ]] && problem="message '$first'"
    # a usage error adds the short usage; every other failure is one line
    [ -z "$problem" ] && [ "$status" -ne 2 ] && [ "$(wc -l < err.txt)" -ne 1 ] &&
        problem="$(wc -l < err.txt) lines on standard error"
    for f in *.orig; do
        [ -z "$problem" ] && ! cmp -s "$f" "${f%.orig}" && problem="${f%.orig} changed"
    done
    [ -z "$problem" ] && [ -e new.rom ] && problem="new.rom was created"
    [ -z "$problem" ] && compgen -G '.biosedit-save*' >/dev/null && problem="a temporary file is left"
    [ -z "$problem" ] && [ -n "$(ls -A "$TMPDIR")" ] && problem="left in TMPDIR: $(ls -A "$TMPDIR")"
    if [ -n "$problem" ]; then
        fail "bioscfg $*: $problem"
        cat err.txt >&2
    fi
    rm -f out.txt err.txt
}

# unknown key, with the nearest keys; a value not in the list, with the list
expect 3 "unknown key 'sumary_screen' (nearest: summary_screen)" set src.rom new.rom sumary_screen=Enabled
expect 3 "unknown key 'xyzzy'" get src.rom summary_screen xyzzy
expect 3 "unknown key 'serial_port_a'" options serial_port_a
expect 3 "summary_screen: 'On' is not one of: Disabled, Enabled" set src.rom old-out.rom summary_screen=On
expect 3 "serial_a: 'Sometimes' is not one of: Disabled, Enabled, Auto, OS Controlled" \
    set --in-place src.rom serial_a=Sometimes
# hex out of range, or not hex
expect 3 "mem_window.0.base: '1000' is out of range: 0h to FFFh" set src.rom old-out.rom mem_window.0.base=1000
expect 3 "io_window.1.base: '0x10000' is out of range: 0h to FFFFh" set src.rom new.rom io_window.1.base=0x10000
expect 3 "io_window.1.base: '12G' is not a hexadecimal number" set src.rom new.rom io_window.1.base=12G
# changes files
expect 3 "bad-value.txt:2: numlock: 'Sometimes' is not one of: Auto, On, Off" apply src.rom old-out.rom bad-value.txt
expect 3 "bad-line.txt:1: not a setting" apply --in-place src.rom bad-line.txt
expect 3 "-:1: unknown key 'nosuchkey'" apply src.rom old-out.rom - <<< 'nosuchkey = 1'
# no settings block at or after 0x30000, or one cut short
expect 4 'blank.rom: no settings block ("BCPOEM") at or after offset 0x30000' list blank.rom
expect 4 'short.rom: no settings block ("BCPOEM") at or after offset 0x30000' set short.rom new.rom numlock=On
expect 4 'cut.rom: the settings block at 0x3DFE0 is cut short by the end of the file' get cut.rom numlock
expect 4 'blank.rom: no settings block' diff src.rom blank.rom
# files that cannot be read
expect 5 'missing.rom: cannot open: No such file or directory' list missing.rom
expect 5 'adir: cannot read: Is a directory' list adir
expect 5 'missing.txt: cannot read' apply src.rom old-out.rom missing.txt
# files that cannot be written: the old OUT stays, no temporary file is left
expect 5 'readonly.rom: cannot write: the file is read-only' set src.rom readonly.rom numlock=On
expect 5 'adir: cannot write: not a regular file' set src.rom adir numlock=On
expect 5 'nodir/new.rom: cannot write: No such file or directory' set src.rom nodir/new.rom numlock=On
expect 5 'new*.rom: cannot write' set src.rom 'new*.rom' numlock=On
# a disk that fills up while OUT is written
(
    trap '' XFSZ
    ulimit -f 100
    expect 5 'old-out.rom: cannot write: File too large' set src.rom old-out.rom numlock=On
    exit $((failures > 0))
) || fail "a full disk was not met as it should be"
# modules: none there, one whose data is not exact, the editor's placement errors
expect 6 'novideo.rom: no video module' extract video novideo.rom new.rom
expect 6 "corrupt.rom: the logo module's data is not exact -lh5- (byte 6, block 1: the code-length table is larger than its alphabet); nothing written" \
    extract logo corrupt.rom new.rom
expect 6 'video: the image holds no video firmware to replace' video novideo.rom new.rom small.bin
expect 6 'logo: missing.bin: cannot be opened for update (error 13)' logo src.rom new.rom missing.bin
expect 6 'video: missing.bin: cannot be opened for update (error 19)' video src.rom old-out.rom missing.bin
expect 6 "logo: big.bin: its module data is larger than the logo area's 40960 bytes (error 16)" \
    logo src.rom old-out.rom big.bin
expect 4 'blank.rom: no settings block' logo blank.rom new.rom small.bin
expect 5 'readonly.rom: cannot write: the file is read-only' extract logo with-logo.rom readonly.rom
expect 5 'missing.rom: cannot open' modules missing.rom
# the builder stops: status 255, its line naming FILE as given, the working
# copy removed; its messages also in the printer file BIOSEDIT_PRN names
expect 255 'module builder: ERROR: file header27.bin has a header, but no data!' \
    logo src.rom old-out.rom header27.bin
grep -q 'ERROR: file header27.bin has a header, but no data!' "$BIOSEDIT_PRN" ||
    fail "the builder's message is not in the printer file"
expect 6 'logo: fifo: cannot be opened for update (error 13)' logo src.rom new.rom fifo

# usage errors: the short usage follows
expect 2 'src.rom is the image itself; --in-place replaces it' set src.rom src.rom numlock=On
expect 2 'set: OUT comes before KEY=VALUE' set src.rom numlock=On
expect 2 'set: no KEY=VALUE given' set src.rom new.rom
expect 2 'A subcommand is required'
expect 2 "unknown command 'frobnicate'" frobnicate
expect 2 'The following argument was not expected: b.rom' list src.rom b.rom
expect 2 "extract: 'splash' is no area (logo or video)" extract splash src.rom new.rom
expect 2 'logo: give one FILE to build from' logo src.rom new.rom

# diff: 0 when no setting differs, 1 when some do (the list on standard output)
"$BIOSCFG" diff src.rom src.rom.orig > same.txt || fail "diff of equal images: status $?"
[ ! -s same.txt ] || fail "diff of equal images printed something"
status=0
"$BIOSCFG" diff src.rom old-out.rom > differ.txt || status=$?
[ "$status" -eq 1 ] && [ -s differ.txt ] || fail "diff of different images: status $status"
chmod u+w readonly.rom
finish
