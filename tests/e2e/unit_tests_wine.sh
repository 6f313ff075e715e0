#!/usr/bin/env bash
# The Windows build's unit tests under Wine, all in one fresh prefix.
# usage: unit_tests_wine.sh TESTS_EXE...
#   each a GoogleTest program of the Windows build; the programs beside the
#   first (make_sample_image.exe) are on their PATH
set -uo pipefail
(($#)) || { echo "usage: unit_tests_wine.sh TESTS_EXE..."; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/wine_lib.sh"
boot_wine
WINEPATH=$(windows_path "$(dirname "$1")")
export WINEPATH

for exe in "$@"; do
    exe=$(realpath "$exe")
    name=$(basename "$exe" .exe)
    if output=$(cd "$scratch" && "$wine" "$exe" 2>&1); then
        echo "ok   $name: $(grep -aE '^\[  PASSED  \]' <<< "$output")"
    else
        fail "$name on the Windows build:"
        grep -aE -A8 'Failure$|^\[  FAILED|what\(\)' <<< "$output" | head -80 | sed 's/^/     /' >&2
    fi
done
finish
