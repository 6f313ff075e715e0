#!/usr/bin/env bash
# biosedit end to end through the setup pages: every page is shown at its
# positions, one field is changed on each of the seven pages, the image is
# saved under a typed name; the output differs from the source only in those
# fields' bits and the checksum byte, and shows the chosen values when opened.
# Usage: form_save.sh BIOSEDIT MAKE_SAMPLE_IMAGE
set -euo pipefail
source "$(dirname "$0")/form_lib.sh"
form_setup "$@"
block=$(block_offset "$WORK/src.rom")

# Screen rows and columns of page positions: the page's inside starts at (4, 4).
start_biosedit src.rom
keys Enter
wait_for 'IO Devices'

# Main, one column; "Summary screen:" Enabled -> Disabled (byte 15 bit 3).
expect_at 5 17 'Legacy Diskette A:'
expect_at 19 17 'Key Click:'
expect_at 15 47 'Enabled '
keys M Enter Enter Enter Enter Enter Enter Enter Enter Enter Home Escape
expect_at 15 47 'Disabled'

# Advanced; "USB Host Controller:" Enabled -> Disabled (byte 16 bit 5).
keys Right
expect_at 5 17 'USB Host Controller:'
expect_at 21 17 'Remote Management Baud Rate:'
keys A Home Escape
expect_at 5 47 'Disabled'

# IO Devices; "Serial Port A:" Enabled -> OS Controlled (byte 54 bits 3-4).
keys Right
expect_at 5 17 'Serial Port A:'
expect_at 22 17 'Local Bus IDE adapter:'
keys I End Escape
expect_at 5 47 'OS Controlled'

# PCI, two columns; Up from the first field reaches "DMA 7:" (byte 64 bit 7).
keys Right
expect_at 5 17 'ISA graphics device installed:'
expect_at 22 7 'DMA 3:'
expect_at 22 42 'DMA 7:'
keys P Up End Escape
expect_at 22 57 'Reserved '

# Memory Windows, three hex digits; mem_cs0 size 0x10 -> 0xABC (word at 20).
keys Right
expect_at 5 7 'Memory Window - mem_cs0'
expect_at 16 42 '  Data width:'
expect_at 6 26 ' 10h'
keys e A B C Enter Escape
expect_at 6 26 'ABCh'

# IO Windows, four hex digits; io_cs0 base 0x300 -> 0x1234 (word at 42).
keys Right
expect_at 5 7 'I/O Window - io_cs0'
expect_at 7 26 ' 300h'
keys W Enter 1 2 3 4 Enter Escape
expect_at 7 26 '1234h'

# Debug, text lines around three fields; "POST Code Port:" -> COM B (byte 70).
keys Right
expect_at 5 26 'DEBUG POST CODE CONFIGURATION'
expect_at 19 18 'OS Controlled to avoid configuration conflicts.'
keys D End Escape
expect_at 13 43 'On-board COM B'

keys Escape x
wait_question 'Save and Exit?'
keys Enter
wait_for 'Output filename:'
tm send-keys -l OUT.ROM
keys Enter
[ "$(wait_exit)" = 0 ]

# offset in the block, bits of the changed field, their new value
expect_bits "$WORK/src.rom" "$WORK/OUT.ROM" "$block" \
    15 0x08 0x00 16 0x20 0x00 54 0x18 0x18 64 0x80 0x80 \
    20 0xFF 0xBC 21 0xFF 0x0A 42 0xFF 0x34 43 0xFF 0x12 70 0xFF 0x02

# The output decodes back to the chosen values.
start_biosedit OUT.ROM
keys Enter
wait_for 'IO Devices'
expect_at 15 47 'Disabled'
keys Right
expect_at 5 47 'Disabled'
keys Right
expect_at 5 47 'OS Controlled'
keys Right
expect_at 22 57 'Reserved '
keys Right
expect_at 6 26 'ABCh'
keys Right
expect_at 7 26 '1234h'
keys Right
expect_at 13 43 'On-board COM B'
keys Escape q
wait_question 'Quit without saving?'
keys Enter
[ "$(wait_exit)" = 0 ]
echo "ok"
