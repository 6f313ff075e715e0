#!/usr/bin/env bash
# biosedit end to end: edits on the setup pages, then "Load Original Values"
# answered Y, then a save: the output holds the source's settings. On the way,
# Alt+X inside a field picker and a hex entry asks to quit and No goes on there.
# Usage: form_restore.sh BIOSEDIT MAKE_SAMPLE_IMAGE
set -euo pipefail
BIOSEDIT=$1 MAKE_SAMPLE=$2
export LC_ALL=C.UTF-8
source "$(dirname "$0")/lib.sh"
launch_env="LANG=C.UTF-8"

start form_restore sample.img
wait_for 'Edit Defaults'
keys Enter
wait_for 'IO Devices'
keys M M-x
wait_question 'Quit without saving?'
keys n Home Escape # No: the picker goes on
expect_text 5 47 'NONE    '
keys e 7 M-x
wait_question 'Quit without saving?'
keys n 7 Enter Escape # No: the entry goes on
expect_text 6 26 ' 77h'
keys W End Escape Escape o
wait_question 'Restore Original Values?'
keys Enter
keys x
wait_question 'Save and Exit?'
keys Enter
wait_for 'Output filename:'
typed BACK.ROM
keys Enter
expect_status 0
cmp -s "$dir/sample.img" "$dir/BACK.ROM" || fail "BACK.ROM differs from the source"
finish
