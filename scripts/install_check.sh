#!/bin/sh
# The programs of a Debian package, run from / as a user would: installed
# with dpkg (INSTALL_PACKAGE=1, as root; removed again afterwards) or else
# from the unpacked package. The manual pages are read from the package
# itself (minimal systems may leave them out when installing).
# Usage: install_check.sh PACKAGE.deb E2E_TESTS
set -eu
deb=$(realpath "$1")
e2e=$(realpath "$2")
unpacked=$(mktemp -d)
installed=0
cleanup() {
    rm -rf "$unpacked"
    if [ $installed = 1 ]; then dpkg -r kavex-calculators >/dev/null; fi
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$unpacked"
if [ "${INSTALL_PACKAGE:-0}" = 1 ] && [ "$(id -u)" -eq 0 ]; then
    dpkg -i "$deb"
    installed=1
    prefix=/usr
else
    prefix=$unpacked/usr
fi

for page in watt rtd; do
    warnings=$(MANWIDTH=80 man --warnings -l "$unpacked/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "man -l $page: $warnings" >&2; exit 1; }
done
cd /
[ "$("$prefix/bin/watt" --version)" = "watt $(dpkg-deb -f "$deb" Version)" ] ||
    { echo "watt --version does not give the package version" >&2; exit 1; }
status=0
"$prefix/bin/rtd" --bogus 2>/dev/null || status=$?
[ $status = 2 ] || { echo "rtd --bogus: status $status, not 2" >&2; exit 1; }
KAVEX_INSTALLED=$prefix "$e2e" --gtest_filter='Installed.*'
echo "package checked: $prefix"
