#!/usr/bin/env bash
# bioscfg on files that are no images and on endless changes files: every run
# ends at once (within a time limit, in bounded memory) with its status and one
# line on standard error. A FIFO nobody writes, a character device made here
# (root only: mknod), an endless changes file, a sparse image past 4 GiB.
# Usage: bioscfg_hostile.sh BIOSCFG MAKE_SAMPLE_IMAGE
set -euo pipefail
BIOSCFG=$(realpath "$1") SAMPLE=$(realpath "$2")
source "$(dirname "$0")/lib.sh"
cd "$scratch"

"$SAMPLE" s.img
mkfifo fifo
devices=no
if mknod zero c 1 5 2>/dev/null; then devices=yes; fi # /dev/zero's numbers
# an image past 4 GiB, sparse: its block copied to just past 4 GiB, and one below
block=$("$BIOSCFG" list s.img >/dev/null && grep -obUaP 'BCPOEM' s.img | head -n1 | cut -d: -f1)
truncate -s $(((4 << 30) + (1 << 20))) past.img below.img
dd if=s.img of=past.img bs=1 skip="$block" seek=$(((4 << 30) + 0x30000)) count=73 conv=notrunc status=none
dd if=s.img of=below.img bs=1 skip="$block" seek=$((0x30000)) count=73 conv=notrunc status=none
printf '\xef\xbb\xbfnumlock = \r\x01On\r\n' > bom.txt
printf 'num\0lock = On\n' > nul.txt
head -c 1000 /dev/zero | tr '\0' 'x' > long-value.txt
sed -i 's/^/numlock = /' long-value.txt

# The memory bound: 200 MB of address space; a sanitizer build reserves far
# more than that for its shadow memory, so there the bound is on its resident
# memory instead, which the sanitizer enforces itself.
if grep -q __asan_init "$BIOSCFG"; then
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=400
    memory_limit() { :; }
else
    memory_limit() { ulimit -v 200000; }
fi

# row STATUS MESSAGE_START ARGS...: the run ends within 10 s in bounded memory
# with STATUS and one line beginning "bioscfg: MESSAGE_START" (standard input as given).
row() {
    local status=$1 message=$2 got=0
    shift 2
    (memory_limit; timeout 10 "$BIOSCFG" "$@" > out.txt 2> err.txt) || got=$?
    local first
    first=$(head -n1 err.txt)
    if [ "$got" -ne "$status" ] || [[ "$first" != "bioscfg: $message"* ]] ||
        [ "$(wc -l < err.txt)" -ne 1 ]; then
        fail "bioscfg $*: status $got (expected $status), $(wc -l < err.txt) lines: $first"
    fi
}

exec < /dev/null
row 5 'fifo: cannot read: not a regular file' list fifo
row 5 'fifo: cannot read: not a regular file' diff s.img fifo
row 5 'fifo: cannot read: not a regular file' logo fifo o.img s.img
row 5 'fifo: cannot read: not a regular file' modules fifo
row 5 'past.img: cannot read: 4 GiB or more' list past.img
row 5 'past.img: cannot read: 4 GiB or more' set past.img o.img numlock=On
row 5 'below.img: cannot read: 4 GiB or more' list below.img
row 5 'below.img: cannot read: 4 GiB or more' extract logo below.img o.bin
row 3 "long-value.txt:1: numlock: '$(printf 'x%.0s' {1..64})...' is not one of" \
    apply s.img o.img long-value.txt
row 3 "bom.txt:1: unknown key '\\uFEFFnumlock'" apply s.img o.img bom.txt
row 3 "nul.txt:1: unknown key 'num\\x00lock'" apply s.img o.img nul.txt
row 3 "unknown key 'numlock\\r'" set s.img o.img $'numlock\r=On'
if [ "$devices" = yes ]; then
    row 5 'zero: cannot read: not a regular file' list zero
    row 5 'zero: cannot read: not a regular file' get zero numlock
    row 3 'zero:1: a line longer than 4096 bytes' apply s.img o.img zero
else
    echo "not root: the character device rows are left out" >&2
fi
# endless changes files, from a pipe and from standard input
row 3 '-:1: a line longer than 4096 bytes' apply s.img o.img - < <(cat /dev/zero)
(memory_limit; yes '' | timeout 10 "$BIOSCFG" apply s.img o.img - > out.txt 2> err.txt) || got=$?
[ "${got:-0}" -eq 3 ] && grep -q '^bioscfg: -: more than 1 MiB' err.txt ||
    fail "endless blank lines: status ${got:-0}, $(head -n1 err.txt)"
[ ! -e o.img ] && [ ! -e o.bin ] || fail "an output was written"
finish
