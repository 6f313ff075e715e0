#!/usr/bin/env bash
# Links left under biosedit's fixed names, in a tmux pane: QN____QN.BAK as a
# symbolic link and as a hard link to a file outside the test's directory
# (error 3), SPLASH.MOD and VIDFILE.MOD as symbolic links (errors 14 and 20).
# The file each leads to stays as it was, and so does the link.
# usage: editor_links.sh BIOSEDIT MAKE_SAMPLE_IMAGE MAKE_SAMPLE_BMP
BIOSEDIT=$1 MAKE_SAMPLE=$2 MAKE_BMP=$(realpath "$3")
export LC_ALL=C.UTF-8
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# Another user's file, in a directory of its own beside the test's.
outside=$(mktemp -d "${TMPDIR:-/tmp}/e2e-outside.XXXXXX")
at_exit "rm -rf '$outside'"
victim="$outside/victim.bin"
plant_victim() { printf 'not to be written\n' >"$victim"; }
expect_victim_unchanged() {
    [ "$(cat "$victim")" = "not to be written" ] || fail "$1: the linked file changed"
}

# The working copy's name: refused before anything is copied.
for kind in symbolic hard; do
    d=$(prepare "copy_$kind")
    plant_victim
    if [ $kind = symbolic ]; then ln -s "$victim" "$d/QN____QN.BAK"; else ln "$victim" "$d/QN____QN.BAK"; fi
    start "copy_$kind" sample.img
    wait_for "ERROR 03"
    expect_text 8 21 "       Cannot open backup file"
    keys z
    expect_status 3
    expect_line "biosedit: ERROR 03 Cannot open backup file: QN____QN.BAK: a link, or a file with other names, which is never written through"
    expect_victim_unchanged "QN____QN.BAK $kind"
    if [ $kind = symbolic ]; then
        [ -L "$d/QN____QN.BAK" ] || fail "the symbolic link was removed"
    else
        [ "$(stat -c %h "$victim")" = 2 ] || fail "the hard link was removed"
    fi
    expect_source_unchanged
done

# The module files' names: the action refused once the file is chosen, the
# link and the file it leads to left as they were.
for entry in l:SPLASH.MOD:14:"     Logo File Creation Error" \
    v:VIDFILE.MOD:20:"    Video File Creation Error"; do
    IFS=: read -r key module number text <<<"$entry"
    d=$(prepare "module_$key")
    "$MAKE_BMP" "$d/new.bmp"
    plant_victim
    ln -s "$victim" "$d/$module"
    start "module_$key" sample.img
    add_module "$key" new.bmp
    wait_for "ERROR $number"
    expect_text 8 21 "$text"
    keys z
    expect_status "$number"
    expect_victim_unchanged "$module"
    [ -L "$d/$module" ] || fail "the link $module was removed"
    expect_source_unchanged
done

finish
