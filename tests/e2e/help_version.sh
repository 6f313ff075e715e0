#!/usr/bin/env bash
# --help and --version of every installed program: standard output, nothing on
# standard error, status 0, the version the build was given. biosedit takes
# only those exact words as options (./--help is an image like any other);
# vortatrm prints its usage text, status 1, for every other wrong call.
# usage: help_version.sh VERSION MAKE_SAMPLE_IMAGE BIOSEDIT VORTATRM VORTABOARD [BIOSCFG]
VERSION=$1 MAKE_SAMPLE=$2 BIOSEDIT=$3
shift 2
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# run_case NAME EXPECTED_STATUS PROGRAM ARGS...: the output in $out, $err.
run_case() {
    local name=$1 want=$2 status=0
    shift 2
    out=$("$@" 2>"$scratch/err") || status=$?
    err=$(cat "$scratch/err")
    [ "$status" = "$want" ] || fail "$name: status $status, expected $want"
}

for program in "$@"; do
    name=$(basename "$program")
    run_case "$name --version" 0 "$program" --version
    [ "$out" = "$name $VERSION" ] || fail "$name --version printed '$out'"
    [ -z "$err" ] || fail "$name --version wrote to standard error: $err"
    run_case "$name --help" 0 "$program" --help
    grep -q "^usage: $name\|vortatrm bur_pgm_name" <<<"$out" || fail "$name --help: no usage line in '$out'"
    grep -q -- "--version" <<<"$out" || [ "$name" = vortatrm ] || fail "$name --help does not name --version"
    [ -z "$err" ] || fail "$name --help wrote to standard error: $err"
done

# vortatrm: every other wrong call prints the usage text and touches no port.
usage_first_line="Proper command for invoking this application is:"
for args in "" "--bogus" "-h" "--help --version extra"; do
    # shellcheck disable=SC2086 # the words of each row are its arguments
    run_case "vortatrm $args" 1 "$2" $args
    [ "$(head -1 <<<"$out")" = "$usage_first_line" ] || fail "vortatrm $args: no usage text"
done

# biosedit: a file named --help is opened as ./--help, and a near miss of an
# option is an image name like any other (error 2: it cannot be opened).
dir=$(prepare dash_help)
mv "$dir/sample.img" "$dir/--help"
start dash_help ./--help
wait_for "Edit Defaults" || fail "biosedit ./--help did not open the image"
keys M-x
wait_question "Quit without saving?" && keys y
expect_status 0

start near_miss -help
wait_for "ERROR 02" || fail "biosedit -help was not taken as an image name"
keys z
expect_status 2

finish
