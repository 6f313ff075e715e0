#!/usr/bin/env bash
# biosedit end to end: edits on the setup pages, then "Load Original Values"
# answered Y, then a save: the output holds the source's settings. On the way,
# Alt+X inside a field picker and a hex entry asks to quit and No goes on there.
# Usage: form_restore.sh BIOSEDIT MAKE_SAMPLE_IMAGE
set -euo pipefail
source "$(dirname "$0")/form_lib.sh"
form_setup "$@"

start_biosedit src.rom
keys Enter
wait_for 'IO Devices'
keys M M-x
wait_question 'Quit without saving?'
keys n Home Escape # No: the picker goes on
expect_at 5 47 'NONE    '
keys e 7 M-x
wait_question 'Quit without saving?'
keys n 7 Enter Escape # No: the entry goes on
expect_at 6 26 ' 77h'
keys W End Escape Escape o
wait_question 'Restore Original Values?'
keys Enter
keys x
wait_question 'Save and Exit?'
keys Enter
wait_for 'Output filename:'
tm send-keys -l BACK.ROM
keys Enter
[ "$(wait_exit)" = 0 ]
cmp "$WORK/src.rom" "$WORK/BACK.ROM"
echo "ok"
