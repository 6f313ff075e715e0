#!/usr/bin/env bash
# Station benchmark: vortatrm flashing N boards at once (default 8) against the
# simulated boards on paced lines (9600, then 38400 bits per second, 10 bits a
# byte), beside one board's run of the same files. Prints both wall times and
# their ratio; the goal is N boards within 1.1x one board's run.
# usage: tools/bench/loader_station_bench.sh [build-dir] [boards]   (default: build 8)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build} boards=${2:-8}
board=$(realpath "$build/bin/vortaboard") loader=$(realpath "$build/bin/vortatrm")
image_size=65536 burner_size=8192

work=$(mktemp -d "${TMPDIR:-/tmp}/loader-station-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
head -c "$burner_size" /dev/urandom > "$work/bur.bin"
head -c "$image_size" /dev/urandom > "$work/img.bin"

# run NAME BOARD-OPTIONS...: one rehearsal; its wall time in seconds.
run() {
    local name=$1 start end
    shift
    start=$(date +%s.%N)
    (cd "$work" && "$board" --pace --out "$name" "$@" -- "$loader" --report "$name.json" \
        bur.bin img.bin > "$name.console" 2> "$name.stderr") ||
        { echo "the $name run failed (status $?): $(tail -n 3 "$work/$name.stderr")" >&2; exit 1; }
    end=$(date +%s.%N)
    awk -v start="$start" -v end="$end" 'BEGIN { printf "%.3f", end - start }'
}

one=$(run one)
many=$(run many --boards "$boards")
flashed=$(grep -c ': flashed img.bin' "$work/many.stderr" || true)
[ "$flashed" = "$boards" ] || { echo "only $flashed of $boards boards flashed" >&2; exit 1; }
awk -v one="$one" -v many="$many" -v n="$boards" -v image="$image_size" -v burner="$burner_size" 'BEGIN {
    printf "vortatrm on paced lines: %d-byte image, %d-byte burner\n\n", image, burner
    printf "%-24s %12s %8s %6s\n", "run", "wall s", "ratio", "goal"
    printf "%-24s %12.3f %8s %6s\n", "1 board", one, "1.0000", ""
    printf "%-24s %12.3f %8.4f %6s\n", n " boards at once", many, many / one, "1.10"
    printf "\n(the sum of %d boards one after another would be about %.0f s)\n", n, n * one
}'
