#!/bin/sh
# Every function the key path's order names is still in the program, and the
# ones it names lie side by side there. A name gone stale (renamed, inlined
# away) would quietly leave its code where it was: list them again with
# scripts/key_path_order.py.
# Usage: check_order.sh ORDER_FILE PROGRAM
order=$1
program=$2
syms=$(mktemp) || exit 1
trap 'rm -f "$syms"' EXIT
nm --defined-only "$program" | awk '$2 ~ /^[tTwW]$/ {print $1, $3}' >"$syms" || exit 1
status=0
lo=
hi=
begin=
end=
for pattern in $(grep -v '^#' "$order"); do
    name=${pattern#.text.}
    name=${name%\*}
    addr=$(awk -v n="$name" 'index($2, n) == 1 {print $1; exit}' "$syms")
    if [ -z "$addr" ]; then
        echo "not in $program: $name"
        status=1
        continue
    fi
    a=$(printf '%d' "0x$addr")
    if [ -z "$lo" ] || [ "$a" -lt "$lo" ]; then lo=$a; fi
    if [ -z "$hi" ] || [ "$a" -gt "$hi" ]; then hi=$a; fi
    case $name in
    kavex_key_path_begin) begin=$a ;;
    kavex_key_path_end) end=$a ;;
    esac
done
[ -n "$lo" ] || { echo "nothing named in $order"; exit 1; }
span=$((hi - lo))
echo "the named functions start within $span bytes"
# about 30 KB of them: far more means the linker did not follow the order
if [ "$span" -gt 65536 ]; then
    echo "they are spread over $span bytes"
    status=1
fi
# A key warms what lies between the two marks: they must come first and last.
if [ "${begin:-}" != "$lo" ] || [ "${end:-}" != "$hi" ]; then
    echo "the marks kavex_key_path_begin and kavex_key_path_end are not first and last"
    status=1
fi
[ "$status" -eq 0 ] && echo "the key path's order holds"
exit $status
