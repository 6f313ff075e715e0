#!/usr/bin/env bash
# biosedit's four confirmation dialogues in a tmux pane, each answered with Y,
# Enter, N and Esc, and with its answer typed ahead (before the question
# stood on the screen, so it must not count); Alt+X inside a question does
# nothing. The source image is unchanged after every scenario.
# usage: editor_dialogues.sh BIOSEDIT MAKE_SAMPLE_IMAGE
BIOSEDIT=$1 MAKE_SAMPLE=$2
export LC_ALL=C.UTF-8
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# expect_question LEFT RIGHT QUESTION: the dialogue window from row 9 to 13
# with its shadow, the question on its second row and the default answer Y in
# yellow on brown.
expect_question() {
    local left=$1 right=$2 question=$3
    wait_question "$question" || return 0
    expect_text 11 $((left + 3)) "$question Y"
    expect_attr 11 $((left + 3)) 4F
    expect_attr 11 $((left + 4 + ${#question})) 6E
    expect_text 9 "$left" "┌"
    expect_text 13 "$right" "┘"
    expect_attr 13 "$right" 4F
    expect_attr 10 $((right + 2)) 07
    expect_attr 14 $((left + 2)) 07
    expect_cursor shown 11 $((left + 4 + ${#question})) # on the default answer
}

expect_back_in_menu() { # BAR_ROW QUESTION
    wait_gone "$2"
    row 4 | grep -qF "[ MAIN MENU ]" || fail "the menu frame lost its title"
    expect_attr "$1" 31 7F
    expect_cursor hidden
}

leave() {
    keys q y
    expect_normal_exit
}

# expect_saved_as NAME: saved under NAME; the screen given back then shows
# one line naming the file written, with the cursor below it.
expect_saved_as() {
    wait_for "Output filename:" || return 0
    typed "$1"
    keys Enter
    expect_status 0
    cmp -s "$dir/$1" "$dir/sample.img" || fail "$1 differs from the source"
    expect_working_copy gone
    expect_source_unchanged
    expect_line "biosedit: wrote $1"
    expect_text 1 0 "biosedit: wrote $1"
    expect_screen_given_back 2
}

# name, key that opens it, question, its columns, row of its menu entry
while IFS=, read -r name opener question left right bar; do
    for answer in y Enter n Escape ahead; do
        start "${name}_$answer" sample.img
        wait_for "Edit Defaults"
        [ "$opener" = Escape ] || keys Down # the bar somewhere else than at start
        if [ "$answer" = ahead ]; then
            [ "$opener" = Escape ] && continue
            typed "${opener}y"
        else
            keys "$opener"
        fi
        expect_question "$left" "$right" "$question"
        case $answer in
        y | Enter)
            keys "$answer"
            case $name in
            quit) expect_normal_exit ;;
            save) expect_saved_as out.img ;;
            restore)
                expect_back_in_menu "$bar" "$question"
                leave
                ;;
            exit)
                wait_question "Save Changes?"
                keys n
                expect_normal_exit
                ;;
            esac
            ;;
        n | Escape | ahead)
            keys M-x
            [ "$name" = quit ] || ! screen | grep -qF "Quit without saving?" ||
                fail "Alt+X opened a second dialogue"
            expect_text 11 $((left + 3)) "$question Y"
            [ "$answer" = ahead ] && keys n || keys "$answer"
            expect_back_in_menu "$bar" "$question"
            leave
            ;;
        esac
    done
done <<'DIALOGUES'
quit,q,Quit without saving?,26,54,14
save,x,Save and Exit?,28,51,13
restore,o,Restore Original Values?,25,56,8
exit,Escape,Exit BIOS Editor?,28,51,6
DIALOGUES

# The second question of the exit: Y and Enter save, N and Esc leave without
# saving, a typed-ahead Y is thrown away.
for answer in y Enter n Escape ahead; do
    start "save_changes_$answer" sample.img
    wait_for "Edit Defaults"
    keys Escape
    wait_question "Exit BIOS Editor?"
    if [ "$answer" = ahead ]; then typed yy; else keys y; fi
    expect_question 28 51 "Save Changes?"
    case $answer in
    y | Enter)
        keys "$answer"
        expect_saved_as saved.img
        ;;
    n | Escape)
        keys "$answer"
        expect_status 0
        [ ! -e "$dir/saved.img" ] || fail "saved without being asked to"
        expect_working_copy gone
        expect_source_unchanged
        expect_screen_given_back
        ;;
    ahead)
        settle
        expect_text 11 31 "Save Changes? Y"
        keys n
        expect_status 0
        expect_source_unchanged
        ;;
    esac
done
finish
