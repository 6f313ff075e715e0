#!/usr/bin/env bash
# bioscfg set against the real editor: settings changed on all seven setup
# pages in biosedit and saved, then the same changes given to `bioscfg set`
# on the same source; both outputs are the same file byte for byte, and
# `bioscfg diff` of the source and the editor's output names exactly the keys
# changed. Once on the sample image, once on an image of another seed (with
# values no option names and numbers wider than the page's digits).
# Usage: bioscfg_editor.sh BIOSEDIT BIOSCFG MAKE_SAMPLE_IMAGE
set -euo pipefail
BIOSEDIT=$1 MAKE_SAMPLE=$3
BIOSCFG=$(realpath "$2")
export LC_ALL=C.UTF-8
source "$(dirname "$0")/lib.sh"
launch_env="LANG=C.UTF-8"

# same_as_editor KEY=VALUE...: bioscfg set of the source with these changes
# writes the editor's OUT.ROM, and diff of the source and OUT.ROM lists
# exactly their keys, in page order as given.
same_as_editor() {
    local status=0 change want=""
    "$BIOSCFG" set "$dir/sample.img" "$dir/CLI.ROM" "$@" || status=$?
    [ "$status" -eq 0 ] || fail "$scenario: bioscfg set ended with status $status"
    cmp "$dir/OUT.ROM" "$dir/CLI.ROM" >&2 || fail "$scenario: bioscfg set wrote other bytes than the editor"
    for change in "$@"; do want+="${change%%=*}"$'\n'; done
    status=0
    "$BIOSCFG" diff "$dir/sample.img" "$dir/OUT.ROM" > "$dir/diff.txt" || status=$?
    [ "$status" -eq 1 ] || fail "$scenario: diff ended with status $status"
    [ "$(cut -f1 "$dir/diff.txt")"$'\n' = "$want" ] ||
        fail "$scenario: diff names $(cut -f1 "$dir/diff.txt" | tr '\n' ' ')"
    expect_source_unchanged
}

# The sample image: options stepped with Left/Right, found by their first
# letter, taken with Home/End; hex numbers typed.
start sample sample.img
wait_for 'Edit Defaults'
keys Enter
wait_for 'IO Devices'
keys M End Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter o Escape
keys Right
keys A Enter Enter Enter Home Enter Enter Enter Enter Enter Enter Right Escape
keys Right
keys I Enter Right Escape
keys Right
keys P Enter Enter 9 Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter End Escape
keys Right
keys e Enter Enter Enter Enter 2 0 0 Enter Enter Enter Right Escape
keys Right
keys W Enter Enter Enter Enter Enter Enter Right Enter F 0 0 0 Enter Escape
keys Right
keys D Enter End Escape
keys Escape
save_as OUT.ROM
same_as_editor 'diskette_a=2.88 MB' numlock=on ps2_mouse=Disabled console_baud=19.2K \
    serial_a_base=2F8 pci_irq_line.2=9 reserve_irq.9=Reserved mem_window.1.size=200 \
    mem_window.1.width=8-bits io_window.1.state=Enabled io_window.1.base=0xF000 post_baud=115.2K

# Another seed: "???" on Legacy Diskette B and POST Code Port, a
# three-digit page holding 669h. (The editor's picker takes an option for a
# "???" it passes over, so the bar passes over none of the others.)
mkdir -p "$scratch/seed"
"$MAKE_SAMPLE" "$scratch/seed/sample.img" --seed 7 >/dev/null
start seed sample.img
wait_for 'Edit Defaults'
keys Enter
wait_for 'IO Devices'
keys M Enter End Escape
keys Right
keys A Enter Enter Enter Enter Enter End Escape
keys Right
keys I Enter Enter Enter End Escape
keys Right
keys P Home Escape
keys Right
keys e Enter Enter A B C Enter Escape
keys Right
keys W Enter Enter Enter Enter Enter End Escape
keys Right
keys D End Escape
keys Escape
save_as OUT.ROM
same_as_editor 'diskette_b=2.88 mb' 'secured_setup= YES ' 'serial_b=OS Controlled' \
    isa_graphics=No mem_window.0.page=abch io_window.0.size=16 'post_port=On-board COM B'
finish
