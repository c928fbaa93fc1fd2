#!/bin/sh
# Renders each manual page as man(1) would and fails on any warning; the
# page's header names the version being built.
# Usage: check_man.sh VERSION PAGE...
set -eu
version=$1
shift
status=0
for page in "$@"; do
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || { echo "$page: groff failed" >&2; status=1; }
    if [ -n "$warnings" ]; then
        echo "$page: $warnings" >&2
        status=1
    fi
    if command -v man >/dev/null 2>&1; then
        warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || { echo "$page: man -l failed" >&2; status=1; }
        if [ -n "$warnings" ]; then
            echo "$page (man -l): $warnings" >&2
            status=1
        fi
    fi
    head -n 1 "$page" | grep -q " \"kavex-calculators $version\" " ||
        { echo "$page: .TH does not name version $version" >&2; status=1; }
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS" EXAMPLES; do
        grep -q "^\.SH \"\?$section\"\?\$" "$page" || { echo "$page: no $section section" >&2; status=1; }
    done
done
exit $status
