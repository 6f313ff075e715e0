#!/usr/bin/env bash
# biosedit.exe under Wine in 80x25 tmux panes: the editor's own end-to-end
# scripts, run on the Windows program as they run on the Linux one (lib.sh
# starts it under Wine when BIOSEDIT_WINE is set; the scripts leave out what
# only Linux has: signals, terminal types, FIFOs, device nodes, mounts).
# usage: editor_wine.sh BIOSEDIT_EXE MAKE_SAMPLE_IMAGE MAKE_SAMPLE_BMP MODULE_UNPACK BIOSCFG SCRIPT...
#   SCRIPT  names of tests/e2e scripts without .sh (editor_screen, form_save,
#           modules_logo_video...), run in this order
#
# One fresh Wine prefix per run of this script (wine_lib.sh's boot_wine), with
# one desktop process for all the scripts beside its wineserver, started here
# away from any pane: started by the first program of a pane, it races the
# console for the terminal's input, and that program then gets no key. Without Wine (package wine64) the test is
# skipped (status 77), except in CI (CI=true), where it fails.
set -uo pipefail
if (($# < 6)); then
    echo "usage: editor_wine.sh BIOSEDIT_EXE MAKE_SAMPLE_IMAGE MAKE_SAMPLE_BMP MODULE_UNPACK BIOSCFG SCRIPT..."
    exit 2
fi
EXE=$(realpath "$1") MAKE_SAMPLE=$(realpath "$2") MAKE_BMP=$(realpath "$3") UNPACK=$(realpath "$4")
BIOSCFG=$(realpath "$5")
shift 5
here=$(cd "$(dirname "$0")" && pwd)

source "$here/lib.sh"
source "$here/wine_lib.sh"
boot_wine
setsid "$wine" explorer /desktop < /dev/null > /dev/null 2>&1 &
desktop_running() {
    local pid
    for pid in $(pgrep -f 'explorer.exe /desktop'); do
        tr '\0' '\n' < "/proc/$pid/environ" 2> /dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
    done
    return 1
}
poll desktop_running || fail "Wine's desktop process did not start"
export BIOSEDIT_WINE=$wine

for script in "$@"; do
    case $script in
    modules_logo_video) args=("$MAKE_BMP" "$UNPACK") ;;
    editor_exits) args=(/dev/null) ;; # the preloaded library is Linux's
    editor_recovery) args=("$BIOSCFG") ;; # the Linux bioscfg takes the file back
    *) args=() ;;
    esac
    if output=$(bash "$here/$script.sh" "$EXE" "$MAKE_SAMPLE" "${args[@]}" 2>&1); then
        echo "ok   $script"
        grep '^note: ' <<< "$output" | sed 's/^/     /'
    else
        fail "$script (status $?):"
        sed 's/^/     /' <<< "$output" >&2
    fi
done
finish
