#!/usr/bin/env bash
# Benchmark, not a test: how long .ci/run takes on a machine of two cores.
# Each step of .ci/run runs in a fresh clone of REV, pinned to two cores with
# taskset, and is timed; a table of the steps' seconds and the total follows.
# For a fair figure nothing else should run on those cores: as root, move
# every other process off them first, e.g.
#   for p in $(ps -eo pid=); do taskset -a -p -c 2-$(($(nproc) - 1)) "$p"; done
# usage: tools/bench/ci_on_two_cores.sh [REV] [CORES]   (default: HEAD, 0,1)
set -euo pipefail
cd "$(dirname "$0")/../.."
rev=$(git rev-parse "${1:-HEAD}")
cores=${2:-0,1}
clone=$(mktemp -d)
trap 'rm -rf "$clone"' EXIT
git clone -q --no-local . "$clone"
git -C "$clone" checkout -q "$rev"

# The steps are .ci/run's command lines, without its comments and set-up.
mapfile -t steps < <(grep -vE '^\s*(#|set |cd |export |$)' "$clone/.ci/run" | sed 's/ *#.*//')
times=()
start=$SECONDS
for step in "${steps[@]}"; do
    echo "=== $step"
    t0=$SECONDS
    (cd "$clone" && CI=true taskset -c "$cores" bash -c "$step" </dev/null) ||
        { echo "ci_on_two_cores: \"$step\" failed" >&2; exit 1; }
    times+=("$((SECONDS - t0))")
done
echo
echo "$(git log --oneline -1 "$rev") on cores $cores:"
for i in "${!steps[@]}"; do
    printf '%6d s  %s\n' "${times[$i]}" "${steps[$i]}"
done
total=$((SECONDS - start))
printf '%6d s  total (%d.%d min)\n' "$total" $((total / 60)) $((total % 60 * 10 / 60))
