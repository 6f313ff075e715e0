#!/usr/bin/env bash
# biosedit end to end through the setup pages: every page is shown at its
# positions, one field is changed on each of the seven pages, the image is
# saved under a typed name; the output differs from the source only in those
# fields' bits and the checksum byte, and shows the chosen values when opened.
# Usage: form_save.sh BIOSEDIT MAKE_SAMPLE_IMAGE
set -euo pipefail
BIOSEDIT=$1 MAKE_SAMPLE=$2
export LC_ALL=C.UTF-8
source "$(dirname "$0")/lib.sh"
launch_env="LANG=C.UTF-8"

# byte FILE OFFSET: one byte as a decimal number.
byte() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }

# block_offset IMAGE: offset of the first "BCPOEM" at or after 0x30000.
block_offset() {
    LC_ALL=C grep -obUa BCPOEM "$1" | cut -d: -f1 | awk '$1 >= 196608 { print; exit }'
}

# expect_bits SOURCE OUTPUT BLOCK [OFFSET MASK BITS]...: the output equals the
# source except, inside the block, the MASK bits at each OFFSET (set to BITS)
# and the checksum byte 10, which keeps the block's 8-bit sum.
expect_bits() {
    local src=$1 out=$2 block=$3
    shift 3
    local -A mask=() bits=()
    while (($#)); do
        mask[$1]=$(($2))
        bits[$1]=$(($3))
        shift 3
    done
    local offset
    # bytes outside the changed fields and byte 10 are the source's
    while read -r offset _ _; do
        local at=$((offset - 1 - block))
        if [ "$at" -ne 10 ] && [ -z "${mask[$at]:-}" ]; then
            echo "byte $at of the block (file offset $((offset - 1))) changed" >&2
            return 1
        fi
    done < <(cmp -l "$src" "$out" || true)
    local sum_src=0 sum_out=0 i
    for i in $(seq 0 72); do
        local s o
        s=$(byte "$src" $((block + i)))
        o=$(byte "$out" $((block + i)))
        sum_src=$(((sum_src + s) & 255))
        sum_out=$(((sum_out + o) & 255))
        if [ -n "${mask[$i]:-}" ] && [ "$o" -ne $(((s & ~mask[$i]) | bits[$i])) ]; then
            echo "byte $i of the block: expected $(((s & ~mask[$i]) | bits[$i])), got $o" >&2
            return 1
        fi
    done
    if [ "$sum_src" -ne "$sum_out" ]; then
        echo "block sum $sum_out, source's $sum_src" >&2
        return 1
    fi
}

# Screen rows and columns of page positions: the page's inside starts at (4, 4).
start form_save sample.img
wait_for 'Edit Defaults'
keys Enter
wait_for 'IO Devices'

# Main, one column; "Summary screen:" Enabled -> Disabled (byte 15 bit 3).
expect_text 5 17 'Legacy Diskette A:'
expect_text 19 17 'Key Click:'
expect_text 15 47 'Enabled '
keys M Enter Enter Enter Enter Enter Enter Enter Enter Enter Home Escape
expect_text 15 47 'Disabled'

# Advanced; "USB Host Controller:" Enabled -> Disabled (byte 16 bit 5).
keys Right
expect_text 5 17 'USB Host Controller:'
expect_text 21 17 'Remote Management Baud Rate:'
keys A Home Escape
expect_text 5 47 'Disabled'

# IO Devices; "Serial Port A:" Enabled -> OS Controlled (byte 54 bits 3-4).
keys Right
expect_text 5 17 'Serial Port A:'
expect_text 22 17 'Local Bus IDE adapter:'
keys I End Escape
expect_text 5 47 'OS Controlled'

# PCI, two columns; Up from the first field reaches "DMA 7:" (byte 64 bit 7).
keys Right
expect_text 5 17 'ISA graphics device installed:'
expect_text 22 7 'DMA 3:'
expect_text 22 42 'DMA 7:'
keys P Up End Escape
expect_text 22 57 'Reserved '

# Memory Windows, three hex digits; mem_cs0 size 0x10 -> 0xABC (word at 20).
keys Right
expect_text 5 7 'Memory Window - mem_cs0'
expect_text 16 42 '  Data width:'
expect_text 6 26 ' 10h'
keys e A B C Enter Escape
expect_text 6 26 'ABCh'

# IO Windows, four hex digits; io_cs0 base 0x300 -> 0x1234 (word at 42).
keys Right
expect_text 5 7 'I/O Window - io_cs0'
expect_text 7 26 ' 300h'
keys W Enter 1 2 3 4 Enter Escape
expect_text 7 26 '1234h'

# Debug, text lines around three fields; "POST Code Port:" -> COM B (byte 70).
keys Right
expect_text 5 26 'DEBUG POST CODE CONFIGURATION'
expect_text 19 18 'OS Controlled to avoid configuration conflicts.'
keys D End Escape
expect_text 13 43 'On-board COM B'

keys Escape x
wait_question 'Save and Exit?'
keys Enter
wait_for 'Output filename:'
typed OUT.ROM
keys Enter
expect_status 0

# offset in the block, bits of the changed field, their new value
expect_bits "$dir/sample.img" "$dir/OUT.ROM" "$(block_offset "$dir/sample.img")" \
    15 0x08 0x00 16 0x20 0x00 54 0x18 0x18 64 0x80 0x80 \
    20 0xFF 0xBC 21 0xFF 0x0A 42 0xFF 0x34 43 0xFF 0x12 70 0xFF 0x02 ||
    fail "the output is not the source with the chosen fields"

# The output decodes back to the chosen values.
start form_save OUT.ROM
wait_for 'Edit Defaults'
keys Enter
wait_for 'IO Devices'
expect_text 15 47 'Disabled'
keys Right
expect_text 5 47 'Disabled'
keys Right
expect_text 5 47 'OS Controlled'
keys Right
expect_text 22 57 'Reserved '
keys Right
expect_text 6 26 'ABCh'
keys Right
expect_text 7 26 '1234h'
keys Right
expect_text 13 43 'On-board COM B'
keys Escape q
wait_question 'Quit without saving?'
keys Enter
expect_status 0
finish
