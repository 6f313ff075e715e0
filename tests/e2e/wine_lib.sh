# shellcheck shell=bash
# Wine for the e2e scripts of the Windows programs, sourced after lib.sh (its
# $scratch holds the prefix):
#   boot_wine        a fresh prefix in the scratch directory, booted once, with
#                    one persistent wineserver for all the script's runs
#                    (stopped at exit); then $wine runs a program in it.
#                    Without Wine (package wine64) the script ends skipped
#                    (77), except in CI (CI=true), where it fails.
#   windows_path P   the Windows name of the Linux path P (drive Z: is /)
#   WINEPATH         where the programs' commands are looked up: set it to
#                    windows_path names, ';' between them, before a run

wine=$(dpkg -L wine64 2>/dev/null | grep '/wine64$' | head -1)
wineserver=$(dpkg -L wine64 2>/dev/null | grep '/wineserver64$' | head -1)

boot_wine() {
    if [ ! -x "$wine" ] || [ ! -x "$wineserver" ]; then
        echo "Wine is not installed (package wine64): scripts/install-deps installs it"
        [ "${CI:-}" = true ] && exit 1
        exit 77
    fi
    # shellcheck disable=SC2154 # scratch: set by lib.sh
    export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    at_exit '"$wineserver" -k 2> /dev/null; rm -rf "$WINEPREFIX"'
    "$wineserver" -p > "$scratch/wineserver.log" 2>&1
    if ! "$wine" wineboot -i > "$scratch/boot.log" 2>&1; then
        fail "the Wine prefix did not boot: $(cat "$scratch/boot.log")"
        finish
    fi
}

windows_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}
