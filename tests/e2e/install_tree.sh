#!/usr/bin/env bash
# cmake --install puts the programs, their manual pages and the README under
# the prefix, and nothing else (no developer tool, no test program).
# usage: install_tree.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
expected="bin/biosedit
bin/vortaboard
bin/vortatrm
share/doc/biosedit-vortatrm/README.md
share/man/man1/biosedit.1.gz
share/man/man1/vortaboard.1.gz
share/man/man1/vortatrm.1.gz"
if [ -e "$build/bin/bioscfg" ]; then
    expected+="
bin/bioscfg
share/man/man1/bioscfg.1.gz"
fi
actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
expected=$(LC_ALL=C sort <<<"$expected")
if [ "$actual" != "$expected" ]; then
    echo "installed tree differs from the expected one (- expected, + installed):"
    diff <(echo "$expected") <(echo "$actual") || true
    exit 1
fi
for program in "$prefix"/bin/*; do
    [ -x "$program" ] || { echo "not executable: $program"; exit 1; }
done
for page in "$prefix"/share/man/man1/*; do
    gzip -t "$page" || { echo "not a gzip file: $page"; exit 1; }
done
echo "installed: $(tr '\n' ' ' <<<"$actual")"
