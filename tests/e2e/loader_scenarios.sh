#!/usr/bin/env bash
# vortatrm against the simulated board, one scenario of the table below per run.
# usage: loader_scenarios.sh --list
#        loader_scenarios.sh SCENARIO VORTABOARD VORTATRM
#
# Each row: name | board options | loader arguments ("-" for the usual
# "bur.bin img.bin", "none" for none; "name:N" is a copy of the burner under a
# name of N characters) | burner size | image size | checks.
# Checks are ';'-separated: "s N" exit status, "c TEXT" / "nc TEXT" console
# shows / does not show TEXT (printf %b escapes), "e TEXT" standard error ends
# with the line TEXT, "k KEY=VALUE" board summary,
# "ok" the whole transfer arrived and status 0, "usage" the usage text only and
# the port never opened, "untouched" status 1 with the port never opened and
# no byte on the line ("dir:NAME" in the arguments is a directory NAME, "rom:NAME" a
# 256 KB image NAME with a settings block at 0x30000), "no_cmd WORD" the monitor never got that command,
# "err TEXT" / "nerr TEXT" standard error shows / does not show TEXT,
# "log TEXT" / "nolog TEXT" the board's log, "within A B" run time in seconds.
# Rows whose loader got past the sign-on also check the closing 9600 sequence
# and the port at 9600, unless the line was hung up ("hangup" in the checks).
# SCENARIO_CHECKS, when set, replaces the row's checks (a host that reports a
# fault otherwise, as Wine does a hang-up).
table=$(cat <<'EOF'
usage_no_args             |                                        | none                   | 1000  | 200   | usage
usage_one_arg             |                                        | bur.bin                | 1000  | 200   | usage
usage_three_args          |                                        | bur.bin img.bin extra  | 1000  | 200   | usage
silent_target             | --no-signon                            | -                      | 1000  | 200   | s 1; c Timeout waiting for target reset string. Please try again\n; within 28 40; nolog command
signon_without_prompt     | --signon \r\nVorta ROM monitor           | -                      | 1000  | 200   | s 1; c Timeout waiting for target reset string. Please try again\n; within 28 45; nolog command
signon_with_colons        | --signon \r\nMonitor: v2.1 built 12:30:05\r\n: | -             | 1000  | 200   | ok; c v2.1 built 12:30:05
dls_mixed_case_address    | --dls-reply \r\nDownload address: 1A2b\r\n  | -                 | 1000  | 200   | ok; k yload_arg=1a2b:0; k g_arg=1a2b:0; k db_arg=1a2b:0
dls_without_digits        | --dls-reply \r\nDownload address: ???\r\n   | -                 | 1000  | 200   | s 2; c Unable to convert Vorta dls address:  ???\r\n; c Error getting download address\n; no_cmd yload; no_cmd g
name_filling_the_header   |                                        | name:122 img.bin       | 1000  | 200   | s 0; k header_layout_ok=1; k burner_size=1000
name_too_long_for_header  |                                        | name:123 img.bin       | 1000  | 200   | untouched; c is too long for the Ymodem header block
burner_missing            |                                        | missing.bin img.bin    | 1000  | 200   | untouched; c Error opening file missing.bin: process aborted\n
burner_a_directory        |                                        | dir:burdir img.bin     | 1000  | 200   | untouched; c Error: burdir is not a regular file: process aborted\n
image_dev_null            |                                        | bur.bin /dev/null      | 1000  | 200   | untouched; c Error: /dev/null is not a regular file: process aborted\n
burner_empty              |                                        | -                      | 0     | 200   | ok; k burner_blocks=1
burner_128                |                                        | -                      | 128   | 200   | ok; k burner_blocks=2
burner_129                |                                        | -                      | 129   | 200   | ok; k burner_blocks=2
numbers_wrap              |                                        | -                      | 32768 | 16448 | ok; k burner_blocks=257; k packets_taken=257
image_empty               |                                        | -                      | 1000  | 0     | untouched; c Error: image file img.bin is empty: process aborted\n
image_64                  |                                        | -                      | 1000  | 64    | ok; k packets_taken=1
image_65                  |                                        | -                      | 1000  | 65    | ok; k packets_taken=2
frame_nak_then_ack        | --frame 2:nak                          | -                      | 1000  | 200   | ok; c C*C*/**
frame_unanswered_once     | --frame 2:silent                       | -                      | 1000  | 200   | ok; c C*C*1111111111**
frame_unexpected_byte     | --frame 1:0x43                         | -                      | 1000  | 200   | ok; c 0x43 *
header_five_naks          | --frame 0:nak*5                        | -                      | 1000  | 200   | s 2; c /////Ymodem send_frame retry count exceeded\n; no_cmd g
last_block_five_naks      | --frame 8:nak*5                        | -                      | 1000  | 200   | s 2; c /////Ymodem send_frame retry count exceeded\n; no_cmd g
first_eot_nak             | --nak-first-eot                        | -                      | 1000  | 200   | ok; c *FE; c R*FE
packet_nak_then_ack       | --packet 2:nak                         | -                      | 1000  | 200   | ok; c R*R/R*R*
packet_five_naks          | --packet 2:nak*5                       | -                      | 1000  | 200   | s 2; c R*R/R/R/R/R/E; k packets_taken=1
packet_unexpected_byte    | --packet 2:0x78                        | -                      | 1000  | 200   | ok; c R*RxR*
packet_xoff_xon_replies   | --packet 2:0x13,0x11                   | -                      | 1000  | 200   | ok; c R*R\x13R\x11R*
packet_esc                | --packet 2:esc                         | -                      | 1000  | 200   | s 2; c R*R|; k packets_taken=1; nolog phase burner eot
packet_silence            | --silent-from 3                        | -                      | 1000  | 200   | s 2; c R*R*RRRRRRRRRR\nsend_sp_packet:b: ReadFile Failed error = ; c mycount=3\n; k packets_taken=2
ready_x_ack_esc           | --ready x\x06\x1b                      | -                      | 1000  | 200   | ok
ready_esc_ack             | --ready \x1b\x06                       | -                      | 1000  | 200   | s 2; nc R*; k packets_taken=; nolog phase packets
hangup_in_ymodem          | --frame 3:hangup                       | -                      | 1000  | 200   | s 2; hangup; within 0 30; c C*C**send_frame:: ReadFile Failed error = 5\n; c send_frame: WriteFile Failed\n; c Error sending final null pkt 0\n; c GetCommState failed with error 5.\n; no_cmd g
babble_after_signon       | --babble-after signon                  | -                      | 1000  | 200   | s 2; within 0 20; e not flashed: the line sends without pause\n; no_cmd dls
babble_after_speed        | --babble-after speed                   | -                      | 1000  | 200   | s 2; within 0 20; e not flashed: the line sends without pause\n; no_cmd dls
babble_after_g            | --babble-after g                       | -                      | 1000  | 200   | s 2; within 0 25; e not flashed: the line sends without pause\n; k packets_taken=
hangup_in_ready_wait      | --burner-hangup                        | -                      | 1000  | 200   | s 2; hangup; within 0 15; e not flashed: the line was lost (the device hung up or failed)\n; k packets_taken=
interrupted_in_image      | --interrupt-at-packet 3                | -                      | 1000  | 6400  | s 2; e not flashed: interrupted (the monitor and the port were set back to 9600)\n; log phase burner eot; nc Timeout
hangup_in_packets         | --packet 3:hangup                      | -                      | 1000  | 200   | s 2; hangup; within 0 30; c R*R*Rsend_sp_packet:a: ReadFile Failed error = 5\n; c GetCommState failed with error 5.\n
files_swapped             |                                        | rom:new.rom bur.bin    | 1000  | 200   | untouched; c Error: the burner new.rom holds a firmware settings block and the image bur.bin none: are the two files the wrong way round? process aborted\n; e not flashed: the burner new.rom is a firmware image and the image bur.bin is not: are the two files the wrong way round? (vortatrm bur_pgm_name bios_filename)\n
image_without_block       |                                        | -                      | 1000  | 200   | ok; err warning: the image img.bin holds no settings block
image_with_block          |                                        | bur.bin rom:new.rom    | 1000  | 200   | s 0; k packets_taken=4096; nerr warning
EOF
)

trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; printf '%s' "${s%"${s##*[![:space:]]}"}"; }

if [ "${1:-}" = --list ]; then
    while IFS='|' read -r name _; do trim "$name"; echo; done <<< "$table"
    exit 0
fi

scenario=$1 BOARD=$2 LOADER=$3
. "$(dirname "$0")/loader_lib.sh"

row=$(grep -E "^$scenario +\|" <<< "$table") || { echo "no scenario $scenario"; exit 2; }
IFS='|' read -r _ opts args burner image checks <<< "$row"
opts=$(trim "$opts") args=$(trim "$args") checks=$(trim "${SCENARIO_CHECKS:-$checks}")

# Board options: the first word is the option, the rest its value (kept whole).
board_args=()
if [ -n "$opts" ]; then
    board_args+=("${opts%% *}")
    [[ "$opts" == *" "* ]] && board_args+=("${opts#* }")
fi
case "$args" in
    -) loader_args=(bur.bin img.bin) ;;
    none) loader_args=() ;;
    *) read -ra loader_args <<< "$args" ;;
esac
make_file bur.bin "$(trim "$burner")"
for i in "${!loader_args[@]}"; do
    if [[ "${loader_args[i]}" == name:* ]]; then
        loader_args[i]=$(printf 'n%.0s' $(seq "${loader_args[i]#name:}"))
        cp "$work/bur.bin" "$work/${loader_args[i]}"
    elif [[ "${loader_args[i]}" == rom:* ]]; then
        loader_args[i]=${loader_args[i]#rom:}
        make_file "${loader_args[i]}" 262144
        printf BCPOEM | dd of="$work/${loader_args[i]}" bs=1 seek=$((0x30000)) conv=notrunc status=none
    elif [[ "${loader_args[i]}" == dir:* ]]; then
        loader_args[i]=${loader_args[i]#dir:}
        mkdir "$work/${loader_args[i]}"
    fi
done
make_file img.bin "$(trim "$image")"
run_board "${board_args[@]}" -- "$LOADER" "${loader_args[@]}"

expect_no_cmd() { ! grep -q " $1\( \|$\)" "$work/out/commands.txt" || fail "the monitor got \"$1\""; }
expect_log() { grep -qF "$1" "$work/out/board.log" || fail "board log lacks \"$1\""; }
expect_no_log() { ! grep -qF "$1" "$work/out/board.log" || fail "board log shows \"$1\""; }

hangup=0
IFS=';' read -ra items <<< "$checks"
for item in "${items[@]}"; do
    item=$(trim "$item")
    word=${item%% *} value=${item#* }
    case "$word" in
        s) expect_status "$value" ;;
        c) expect_console "$value" ;;
        nc) expect_no_console "$value" ;;
        c_one) # one of the texts separated by " || ", for a race the host decides
            found=0 rest=$value
            while :; do
                needle=$(printf '%b' "${rest%% || *}")
                [[ "$console" == *"$needle"* ]] && found=1
                [[ "$rest" == *" || "* ]] || break
                rest=${rest#* || }
            done
            ((found)) || fail "console lacks each of \"$value\"" ;;
        e) [ "$(tail -n 1 "$work/stderr.txt")" = "$(printf '%b' "${value%\\n}")" ] ||
            fail "standard error ends \"$(tail -n 1 "$work/stderr.txt")\", expected \"$value\"" ;;
        k) expect_summary "${value%%=*}" "${value#*=}" ;;
        err) grep -qF -- "$value" "$work/stderr.txt" || fail "standard error lacks \"$value\"" ;;
        nerr) ! grep -qF -- "$value" "$work/stderr.txt" || fail "standard error shows \"$value\"" ;;
        log) expect_log "$value" ;;
        nolog) expect_no_log "$value" ;;
        no_cmd) expect_no_cmd "$value" ;;
        within)
            read -r low high <<< "$value"
            ((elapsed >= low && elapsed <= high)) || fail "took ${elapsed} s, expected $low to $high" ;;
        hangup) hangup=1 ;;
        ok)
            expect_status 0
            expect_burner_received bur.bin
            expect_image_received img.bin ;;
        untouched)
            expect_status 1
            expect_no_log 'loader port raw'
            [ ! -s "$work/out/transcript.bin" ] || fail "the loader sent $(od -c "$work/out/transcript.bin" | head -3)" ;;
        usage)
            expect_status 1
            expect_console 'Proper command for invoking this application is:\n\n   vortatrm bur_pgm_name bios_filename\n\nbur_pgm_name must identify the file (with extension) for\n   Vorta BUR application for programming your flash\nbios_filename must identify the file to be burnt into the flash\n'
            expect_no_log 'loader port raw' ;;
        *) fail "bad check \"$item\"" ;;
    esac
done
expect_clean_end
if ((status != 1 && !hangup)); then expect_closing; fi
finish
