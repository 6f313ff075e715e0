#!/usr/bin/env bash
# Saves stopped by a signal leave OUT whole and nothing beside it: a large
# `bioscfg set` stopped by SIGINT, SIGTERM, SIGHUP (and SIGKILL) at several
# moments, and biosedit stopped by SIGTERM while it saves (in a tmux pane).
# Each runs with the file system's unnamed files, then with the library
# preloaded that takes them away (the new file then has a hidden name until
# it is in place).
# usage: interrupted_saves.sh BIOSCFG BIOSEDIT MAKE_SAMPLE_IMAGE NO_UNNAMED_FILES
BIOSCFG=$(realpath "$1") BIOSEDIT=$2 MAKE_SAMPLE=$3 NO_UNNAMED=$(realpath "$4")
export LC_ALL=C.UTF-8
set -euo pipefail
source "$(dirname "$0")/lib.sh"
# A sanitizer build refuses a library preloaded before its runtime unless told
# that the order does not matter here (the library only takes O_TMPFILE away).
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

size=$((256 * 1024 * 1024))
big="$scratch/big.img"
"$MAKE_SAMPLE" "$big" --size $size >/dev/null
new="$scratch/new.img" old="$scratch/old.img"
"$BIOSCFG" set "$big" "$new" summary_screen=Disabled
printf 'the old output\n' >"$old"

# new_file_open PID DIR: the process holds a new file in DIR open, unnamed
# ("DIR/#123 (deleted)" in /proc) or under its hidden name.
new_file_open() {
    find /proc/"$1"/fd \( -lname "$2/#*" -o -lname "$2/.biosedit-save-*" \) 2>/dev/null | grep -q .
}
# expect_old_or_new OUT NEW WHAT: OUT is the old output or the whole NEW one.
expect_old_or_new() {
    cmp -s "$1" "$old" || cmp -s "$1" "$2" || fail "$3: OUT is neither the old file nor the new one"
}
# expect_only DIR NAMES...: DIR holds these names and no others.
expect_only() {
    local dir=$1 path name known
    shift
    for path in "$dir"/* "$dir"/.[!.]*; do
        [ -e "$path" ] || [ -L "$path" ] || continue
        name=${path##*/} known=no
        for want in "$@"; do [ "$name" = "$want" ] && known=yes; done
        [ $known = yes ] || fail "left beside the output in $dir: $name"
    done
}

# One `bioscfg set` into a directory of its own, stopped by SIG at MOMENT:
# at once, once its new file is open, or a moment after that.
stop_set() { # VARIANT SIG MOMENT
    local out="$scratch/set-$1-$2-$3" preload="" pid status=0
    mkdir -p "$out"
    cp "$old" "$out/out.img"
    [ "$1" = named ] && preload=$NO_UNNAMED
    # A shell's background job ignores SIGINT unless it is given back.
    LD_PRELOAD=$preload env --default-signal=INT,HUP,TERM \
        "$BIOSCFG" set "$big" "$out/out.img" summary_screen=Disabled &
    pid=$!
    case $3 in
    opened) poll new_file_open "$pid" "$out" || true ;;
    later) poll new_file_open "$pid" "$out" || true && sleep 0.03 ;;
    esac
    kill -"$2" "$pid" 2>/dev/null || true
    wait "$pid" || status=$?
    case $status in
    0 | $((128 + $(kill -l "$2")))) ;;
    *) fail "$1 $2 $3: status $status" ;;
    esac
    expect_old_or_new "$out/out.img" "$new" "$1 $2 $3"
    expect_only "$out" out.img
    rm -rf "$out"
}

# Unnamed, even a kill leaves nothing; a hidden name goes on every signal
# that can be caught.
for variant in unnamed named; do
    signals="INT TERM HUP"
    [ $variant = unnamed ] && signals+=" KILL"
    for sig in $signals; do
        for moment in at_once opened later; do
            stop_set "$variant" "$sig" "$moment"
        done
    done
done

# biosedit stopped by SIGTERM while it writes out.img: status 143, out.img
# old or new, its working copy left as documented, no temporary beside them.
for variant in unnamed named; do
    d=$(prepare "editor_$variant")
    cp "$big" "$d/sample.img"
    cp "$old" "$d/out.img"
    launch_env=""
    [ $variant = named ] && launch_env="LD_PRELOAD='$NO_UNNAMED'"
    start "editor_$variant" sample.img
    wait_for "Edit Defaults"
    keys x
    wait_question "Save and Exit?"
    keys y
    wait_for "Output filename:"
    typed out.img
    editor=$(pgrep -P "$(tm display -p -t "$pane" '#{pane_pid}')")
    tm send-keys -t "$pane" Enter
    poll new_file_open "$editor" "$d" || fail "$variant: the save's new file never showed"
    kill -TERM "$editor" 2>/dev/null || true
    poll ended || true
    case $(cat "$dir/.status" 2>/dev/null) in
    status=143 | status=0) ;;
    *) fail "$variant: biosedit ended with $(cat "$dir/.status" 2>/dev/null || echo nothing)" ;;
    esac
    expect_old_or_new "$d/out.img" "$d/sample.img" "biosedit $variant"
    expect_only "$d" sample.img out.img QN____QN.BAK QN____QN.CHG .status
    expect_source_unchanged
    rm -f "$d/sample.img" "$scratch/editor_$variant.pristine"
done

finish
