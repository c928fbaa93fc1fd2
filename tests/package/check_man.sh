#!/bin/sh
# Renders each manual page as man(1) would and fails on any warning; the
# page's header names the version being built.
# Each page names LPT1's first device and the exit status of a batch run;
# watt.1 names every sample worksheet in SAMPLES.
# Usage: check_man.sh VERSION SAMPLES PAGE...
set -eu
version=$1
samples=$2
shift 2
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
    grep -q '^\.I /dev/usb/lp0$' "$page" || { echo "$page: LPT1's /dev/usb/lp0 not named" >&2; status=1; }
    grep -q 'a run without the screen did what it was' "$page" ||
        { echo "$page: no exit status 0 for a batch run" >&2; status=1; }
    if grep -q 'CR LF' "$page" && ! grep -q 'printer port gets' "$page"; then
        echo "$page: CR LF is for the ports only" >&2
        status=1
    fi
    case $page in
    *watt.1)
        for f in "$samples"/*.WAT; do
            grep -q "$(basename "$f")" "$page" || { echo "$page: sample $(basename "$f") not named" >&2; status=1; }
        done
        ;;
    esac
done
exit $status
