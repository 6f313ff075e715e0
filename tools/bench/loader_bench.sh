#!/usr/bin/env bash
# Loader benchmark: one whole flashing run of vortatrm against the simulated
# board on a paced line (38400 bits per second, 10 bits a byte during the
# transfers), with a 64 KB image and an 8 KB burner. Prints each stage's time
# beside the time the line itself needs for its bytes, and the run's timeline.
#   simple packets: line time = packets x (67 out + 1 back) bytes, goal <= 1.03x
#   Ymodem:         basis = frames x (150 ms pause + (133 out + 1 back) bytes), goal <= 1.02x
# usage: tools/bench/loader_bench.sh [build-dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
board=$(realpath "$build/bin/vortaboard") loader=$(realpath "$build/bin/vortatrm")
image_size=65536 burner_size=8192

work=$(mktemp -d "${TMPDIR:-/tmp}/loader-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
head -c "$burner_size" /dev/urandom > "$work/bur.bin"
head -c "$image_size" /dev/urandom > "$work/img.bin"
mkdir "$work/out"
(cd "$work" && "$board" --pace --out out -- "$loader" bur.bin img.bin > console.txt) ||
    { echo "the run failed (status $?); board log in $work/out/board.log"; trap - EXIT; exit 1; }

value() { sed -n "s/^$1=//p" "$work/out/summary.txt"; }
awk -v frames="$(value ymodem_frames_sent)" -v ystage="$(value ymodem_stage_s)" \
    -v packets="$(value packets_sent)" -v pstage="$(value packet_stage_s)" \
    -v image="$image_size" -v burner="$burner_size" 'BEGIN {
    byte = 10 / 38400
    pline = packets * 68 * byte
    ybasis = frames * (0.150 + 134 * byte)
    printf "vortatrm on a paced line at 38400 bit/s: %d-byte image, %d-byte burner\n\n", image, burner
    printf "%-16s %8s %12s %12s %8s %6s\n", "stage", "units", "measured s", "basis s", "ratio", "goal"
    printf "%-16s %8d %12.3f %12.3f %8.4f %6s\n", "simple packets", packets, pstage, pline, pstage / pline, "1.03"
    printf "%-16s %8d %12.3f %12.3f %8.4f %6s\n", "Ymodem", frames, ystage, ybasis, ystage / ybasis, "1.02"
    printf "\n(simple packets: basis = their line time; Ymodem: basis = frames x 150 ms + their line time)\n\n"
}'
echo "timeline of the run (board's clock):"
cat "$work/out/timeline.txt"
