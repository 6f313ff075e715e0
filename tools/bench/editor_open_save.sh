#!/usr/bin/env bash
# Benchmark, not a test: biosedit's open plus save of a 16 MB image against
# two plain copies of it, side by side, and biosedit's peak memory, headless
# and on a real terminal (tmux pane, /usr/bin/time).
# usage: tools/bench/editor_open_save.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=$(cd "${1:-build}/bin" && pwd)
scratch=$(mktemp -d)
socket="editor-bench-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$scratch"' EXIT

size=$((16 * 1024 * 1024))
# The block in the last chunk: the search reads the whole image.
"$bin/make_sample_image" "$scratch/BIG.IMG" --size $size --block-offset $((size - 8192 + 16))
"$bin/editor_open_save" "$scratch/BIG.IMG" "${RUNS:-9}"

if [ -x /usr/bin/time ] && command -v tmux >/dev/null; then
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$scratch" \
        "/usr/bin/time -f %M -o rss '$bin/biosedit' BIG.IMG; touch done; sleep 60"
    wait_for() {
        for _ in $(seq 200); do
            tmux -L "$socket" capture-pane -p | grep -qF "$1" && return 0
            sleep 0.05
        done
        echo "biosedit did not show: $1" >&2
        exit 1
    }
    wait_for "Edit Defaults"
    tmux -L "$socket" send-keys x
    wait_for "Save and Exit?"
    tmux -L "$socket" send-keys y
    wait_for "Output filename:"
    tmux -L "$socket" send-keys -l OUT.IMG
    tmux -L "$socket" send-keys Enter
    for _ in $(seq 200); do [ -e "$scratch/done" ] && break; sleep 0.05; done
    printf '  %-34s %9.1f MB  (goal: under 8)\n' "biosedit peak memory, terminal" \
        "$(awk '{ print $1 / 1024 }' "$scratch/rss")"
else
    echo "  (no /usr/bin/time or tmux: the terminal figure is left out)"
fi
