#!/usr/bin/env bash
# biosedit's F2 (the changes of the run), F3 (find a setting) and F1 on a
# field (its bioscfg key, values and place in the block) in a tmux pane.
# usage: editor_changes_find.sh BIOSEDIT MAKE_SAMPLE_IMAGE
BIOSEDIT=$1 MAKE_SAMPLE=$2
export LC_ALL=C.UTF-8
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# window_closes TITLE KEY: the window TITLE is shown; KEY closes it and the
# pane is as it was before it opened (saved in $before by the caller).
window_closes() {
    wait_for "$1" || return 0
    keys "$2"
    wait_gone "$1"
    poll eval '[ "$(pane_state)" = "$before" ]' || fail "the screen is not as before $1"
}
# the_window: the lines inside the open window, without its frame and blanks.
the_window() {
    screen | sed -n 's/.*│ \(.*[^ ]\) *│.*/\1/p' | grep -v "^│"
}
quit() {
    keys M-x
    wait_question "Quit without saving?"
    keys y
    expect_normal_exit
}

# F2 with nothing changed says so; after edits on two pages (Main, and
# Memory Windows with a hex value) it lists exactly those, old and new
# values as the pages show them, from the main menu and from a field.
start changes sample.img
wait_for "Edit Defaults"
settle
before=$(pane_state)
keys F2
wait_for "[ CHANGES ]"
on_screen "Nothing changed: the image is as it was opened." || fail "F2 without changes: $(the_window)"
window_closes "[ CHANGES ]" Down
keys Enter M Enter Enter Enter Enter Enter Enter Enter Enter Enter Home Escape
keys e 1 f Enter Escape Escape
wait_for "Edit Defaults"
settle
before=$(pane_state)
keys F2
wait_for "[ CHANGES ]"
want="Main
Summary screen:                        Enabled -> Disabled
Memory Windows
Memory Window - mem_cs0 Window Size:   10h -> 1Fh
Any key closes this window."
got=$(the_window | sed 's/^ *//')
[ "$got" = "$want" ] || fail "F2 lists:"$'\n'"$got"
window_closes "[ CHANGES ]" q
keys Enter A Down
settle
before=$(pane_state)
keys F2
window_closes "[ CHANGES ]" Enter
# A logo replaced in the run is listed with its sizes, after the settings.
keys Escape Escape
printf 'logo%.0s' {1..750} >"$dir/LOGO.BMP"
add_module l LOGO.BMP
keys F2
wait_for "[ CHANGES ]"
the_window | grep -qE "^Logo replaced: 3000 bytes, [0-9]+ compressed$" || fail "F2 lists: $(the_window)"
keys x
wait_gone "[ CHANGES ]"
quit

# F3 then a text: the page of the first setting whose label or key holds
# it, ignoring case, that field being edited (its value in black on grey,
# its title highlighted on the bar); F3 and Enter alone: the next one. From
# the main menu first, then from the bar and from a field being edited.
# Each row: the text ("" for Enter alone), the bar title's screen column,
# the screen row and column of the value being edited.
start find sample.img
wait_for "Edit Defaults"
while IFS='|' read -r text bar_col r c; do
    keys F3
    wait_for "Find:"
    [ -z "$text" ] || typed "$text"
    keys Enter
    expect_attr 1 "$bar_col" 71
    expect_attr "$r" "$c" 70
done <<'CASES'
SUMMARY|7|15|47
|7|15|47
pci_irq_line.3|35|8|50
Legacy Diskette|7|5|47
|7|6|47
window size|40|6|26
|40|13|26
post code|68|13|43
CASES
keys Escape # from the bar
keys F3
typed "remote"
keys Enter
expect_attr 1 13 71 # Advanced
expect_attr 21 47 70
settle
before=$(pane_state)
keys F3
wait_for "[ Enter alone: the next one ]"
typed zzz
keys Enter
wait_for 'Nothing found: "zzz"'
window_closes 'Nothing found' x

# F1 on a field: the screen's keys, then the field's bioscfg key, values
# and place in the settings block.
keys Escape Escape
wait_for "Edit Defaults"
keys Enter M
settle
before=$(pane_state)
keys F1
wait_for "[ KEYS ]"
for line in "bioscfg key    diskette_a" "Values         NONE, 360 KB, 1.2 MB, 720 KB, 1.44 MB, 2.88 MB" \
    "Block          byte 11, bits 4-7, stored as a code" "F3             find a setting by its label or key"; do
    on_screen "$line" || fail "F1 on a field has no \"$line\""
done
window_closes "[ KEYS ]" x
quit

finish
