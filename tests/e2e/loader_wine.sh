#!/usr/bin/env bash
# vortatrm.exe under Wine against the simulated board.
# usage: loader_wine.sh runs|scenarios VORTABOARD VORTATRM_EXE VORTATRM [ROW...]
#        loader_wine.sh unit LOADER_TESTS_EXE
#   runs       the program's DLL imports (no MinGW runtime); the whole run on
#              COM1 and, with VORTATRM_COM1=COM2, on Wine's COM2; then one run
#              each of the Windows and the Linux program on the same files: the
#              board must receive the same bytes from both; two boards at
#              once on ports named by --port, with a report; --list-ports
#   scenarios  rows of loader_scenarios.sh's table (NAK, ESC, silence, hang-up,
#              wrong arguments, XON/XOFF replies, Ctrl+C, a babbling line,
#              unfit files), with the Windows program;
#              the rows named after the paths only, when any are
#   unit       the Windows build of the loader's unit tests on the fake port
#
# One fresh Wine prefix per run of this script, in a scratch directory, booted
# once with one persistent wineserver for all its rows. Its registry (written
# into system.reg before the first start) maps COM1 and COM2 to symbolic links
# in the scratch directory; each row points the link of its port at the
# board's pseudo-terminal. Without Wine (package wine64) the test is skipped
# (status 77), except in CI (CI=true), where it fails.
set -uo pipefail
usage="usage: loader_wine.sh runs|scenarios VORTABOARD VORTATRM_EXE VORTATRM [ROW...]
       loader_wine.sh unit LOADER_TESTS_EXE"
set_name=${1:-} BOARD='' EXE='' LINUX_LOADER='' TESTS_EXE=''
if [ "$set_name" = unit ] && (($# == 2)); then
    TESTS_EXE=$(realpath "$2")
    shift 2
elif (($# >= 4)) && [[ $set_name == runs || $set_name == scenarios ]]; then
    BOARD=$(realpath "$2") EXE=$(realpath "$3") LINUX_LOADER=$(realpath "$4")
    shift 4
else
    echo "$usage"
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)

wine64=$(dpkg -L wine64 2>/dev/null | grep '/wine64$' | head -1)
wineserver64=$(dpkg -L wine64 2>/dev/null | grep '/wineserver64$' | head -1)
if [ ! -x "$wine64" ] || [ ! -x "$wineserver64" ]; then
    echo "Wine is not installed (package wine64): scripts/install-deps installs it"
    [ "${CI:-}" = true ] && exit 1
    exit 77
fi

source "$here/lib.sh"
top=$scratch
export WINEPREFIX=$top/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
at_exit '"$wineserver64" -k 2> /dev/null; rm -rf "$WINEPREFIX"'

mkdir "$WINEPREFIX"
cat > "$WINEPREFIX/system.reg" << EOF
WINE REGISTRY Version 2
;; All keys relative to REGISTRY\\\\Machine

#arch=win64

[Software\\\\Wine\\\\Ports] 0
"COM1"="$top/com1"
"COM2"="$top/com2"
EOF
"$wineserver64" -p > "$top/wineserver.log" 2>&1
if ! "$wine64" wineboot -i > "$top/boot.log" 2>&1 ||
    [ "$(readlink "$WINEPREFIX/dosdevices/com1")" != "$top/com1" ]; then
    fail "the Wine prefix did not boot with COM1 mapped: $(cat "$top/boot.log")"
    finish
fi

# The board starts this in place of vortatrm, with VORTATRM_COM1 set to its line.
# WINE_PORT: the Windows port the row uses (COM1, or COM2 chosen by VORTATRM_COM1);
# the other port leads nowhere, so a run on the wrong one cannot pass.
cat > "$top/vortatrm" << EOF
#!/usr/bin/env bash
port=\${WINE_PORT:-COM1}
ln -sfn /nonexistent "$top/com1"
ln -sfn /nonexistent "$top/com2"
ln -sfn "\$VORTATRM_COM1" "$top/\${port,,}"
if [ "\$port" = COM1 ]; then unset VORTATRM_COM1; else export VORTATRM_COM1=\$port; fi
exec "$wine64" "$EXE" "\$@"
EOF
chmod +x "$top/vortatrm"
export LOADER_UNDER_WINE=1

# run_script NAME SCRIPT ARGS...: one e2e script with the Windows program.
run_script() {
    local name=$1 output
    shift
    if output=$(bash "$@" 2>&1); then
        echo "ok   $name"
    else
        fail "$name:"
        sed 's/^/     /' <<< "$output" >&2
    fi
}

# Under Wine a hung-up line gives empty reads and writes failing with error 21
# (the device is not ready) instead of the failed reads of a POSIX port; a read
# that starts only after the hang-up (a loaded machine) fails at once with 21.
declare -A wine_checks=(
    [hangup_in_ymodem]='s 2; hangup; within 0 30; c C*C**1111111111send_frame: WriteFile Failed\n; c Error sending final null pkt 0\n; c GetCommState failed with error 21.\n; no_cmd g'
    [hangup_in_packets]='s 2; hangup; within 0 30; c_one R*R*RRRRRRRRRR\nsend_sp_packet:b: ReadFile Failed error = 0 mycount=3\n || R*R*Rsend_sp_packet:a: ReadFile Failed error = 21\n; c GetCommState failed with error 21.\n'
)
scenario_rows=(usage_no_args usage_one_arg usage_three_args
    frame_nak_then_ack header_five_naks packet_nak_then_ack packet_five_naks
    packet_esc ready_esc_ack frame_unanswered_once packet_silence
    packet_xoff_xon_replies hangup_in_ymodem hangup_in_packets
    interrupted_in_image babble_after_signon burner_missing image_empty
    files_swapped image_without_block)
(($#)) && scenario_rows=("$@")

# Both programs on the same files, unpaced: the board keeps what it received.
same_bytes_as_linux() {
    local dir=$top/compare
    mkdir -p "$dir"
    head -c 5000 < <(while :; do printf "$(printf '\\%03o' {0..255})"; done) > "$dir/bur.bin"
    head -c 3000 < <(while :; do printf "$(printf '\\%03o' {255..0})"; done) > "$dir/img.bin"
    local host loader status
    for host in linux windows; do
        loader=$LINUX_LOADER
        [ $host = windows ] && loader=$top/vortatrm
        mkdir -p "$dir/$host"
        (cd "$dir" && "$BOARD" --out $host --timeout 150 -- "$loader" bur.bin img.bin \
            > $host/console.txt 2> $host/stderr.txt)
        status=$?
        [ $status = 0 ] || { fail "same bytes: the $host program ended with $status"; return; }
    done
    local file
    for file in burner.bin image.bin monitor.bin commands.txt transcript.bin; do
        cmp -s "$dir/linux/$file" "$dir/windows/$file" ||
            { fail "same bytes: $file differs between the Linux and the Windows program"; return; }
    done
    echo "ok   same bytes as the Linux program"
}

# Two boards at once, each on the COM port --port names: the board's lines
# are mapped the other way round (its first line is COM2), so that a run that
# took the ports by their order, or COM1 for both, cannot pass. The report is
# written through the Win32 file calls.
two_boards_on_named_ports() {
    local dir=$top/station
    mkdir -p "$dir"
    # The board's --port LINE becomes --port COMn, with COMn linked to LINE.
    cat > "$top/vortatrm_ports" << EOF
#!/usr/bin/env bash
args=() n=2
while ((\$#)); do
    if [ "\$1" = --port ]; then
        ln -sfn "\$2" "$top/com\$n"
        args+=(--port "COM\$n")
        n=\$((n - 1))
        shift 2
    else
        args+=("\$1")
        shift
    fi
done
exec "$wine64" "$EXE" "\${args[@]}"
EOF
    chmod +x "$top/vortatrm_ports"
    head -c 3000 < <(while :; do printf "$(printf '\\%03o' {0..255})"; done) > "$dir/bur.bin"
    head -c 6400 < <(while :; do printf "$(printf '\\%03o' {255..0})"; done) > "$dir/img.bin"
    (cd "$dir" && "$BOARD" --out out --timeout 150 --boards 2 -- "$top/vortatrm_ports" \
        --report run.json bur.bin img.bin > console.txt 2> stderr.txt)
    local status=$? k
    [ $status = 0 ] || { fail "two boards: status $status: $(tail -3 "$dir/stderr.txt")"; return; }
    for k in 1 2; do
        cmp -s "$dir/bur.bin" "$dir/out/board$k/burner.bin" &&
            cmp -s "$dir/img.bin" "$dir/out/board$k/image.bin" ||
            { fail "two boards: board $k did not receive both files"; return; }
    done
    grep -q '^COM2: Serial port COM2 successfully reconfigured.' "$dir/console.txt" &&
        grep -q '^COM1: Serial port COM1 successfully reconfigured.' "$dir/console.txt" ||
        { fail "two boards: the lines do not begin with their ports"; return; }
    [ "$(tr -d '\r' < "$dir/stderr.txt" | grep -c '^COM[12]: flashed img.bin: 100 packets in ')" = 2 ] ||
        { fail "two boards: last lines $(tail -n 2 "$dir/stderr.txt")"; return; }
    perl -MJSON::PP -e 'local $/; my $r = decode_json(<STDIN>); my @p = map { $_->{port} } @{$r->{runs}};
        "@p" eq "COM2 COM1" && $r->{exit_status} == 0 && $r->{runs}[0]{packets}{image} == 100 or exit 1' \
        < "$dir/run.json" || { fail "two boards: the report $(head -c 300 "$dir/run.json")"; return; }
    echo "ok   two boards at once on COM2 and COM1, with a report"
    local ports
    ports=$("$wine64" "$EXE" --list-ports | tr -d '\r' | tr '\n' ' ')
    [[ $ports == "COM1 COM2 "* ]] || { fail "--list-ports under Wine: $ports"; return; }
    echo "ok   --list-ports: $ports"
}

case $set_name in
    unit)
        if output=$(cd "$top" && "$wine64" "$TESTS_EXE" 2>&1); then
            echo "ok   $(grep -E '^\[  PASSED  \]' <<< "$output") on the Windows build"
        else
            fail "the Windows build's unit tests:"
            sed 's/^/     /' <<< "$output" >&2
        fi
        ;;
    runs)
        # Linked statically: the program imports only the system's DLLs, none
        # of MinGW's (libstdc++, libgcc, libwinpthread) that a PC lacks.
        dlls=$(x86_64-w64-mingw32-objdump -p "$EXE" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')
        if [ -n "$dlls" ] && ! grep -qiE 'lib(stdc|gcc|winpthread)' <<< "$dlls"; then
            echo "ok   imports only $dlls"
        else
            fail "vortatrm.exe imports: ${dlls:-nothing readable}"
        fi
        run_script whole_run_com1 "$here/loader_whole_run.sh" "$BOARD" "$top/vortatrm"
        WINE_PORT=COM2 run_script whole_run_com2 "$here/loader_whole_run.sh" "$BOARD" "$top/vortatrm"
        same_bytes_as_linux
        two_boards_on_named_ports
        ;;
    scenarios)
        for row in "${scenario_rows[@]}"; do
            SCENARIO_CHECKS=${wine_checks[$row]:-} \
                run_script "$row" "$here/loader_scenarios.sh" "$row" "$BOARD" "$top/vortatrm"
        done
        ;;
esac
finish
