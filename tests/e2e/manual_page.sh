#!/usr/bin/env bash
# A manual page that mandoc's linter and groff (all warnings on) pass without a
# word, and that man renders without a warning at 80 columns.
# usage: manual_page.sh PAGE
set -euo pipefail
page=$1
found=$({
    mandoc -T lint "$page"
    groff -ww -z -man "$page"
    MANWIDTH=80 man --warnings -l "$page" >/dev/null
} 2>&1 || true)
if [ -n "$found" ]; then
    echo "$found"
    exit 1
fi
