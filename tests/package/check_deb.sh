#!/bin/sh
# Builds the Debian package of a configured build tree and checks what it
# holds and says of itself.
# Usage: check_deb.sh BUILD_DIR OUT_DIR LICENSE
set -eu
build=$1
out=$2
license=$3
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; exit 1; }
deb=$(ls "$out"/*.deb)
status=0

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$out/contents"
for f in /usr/bin/watt /usr/bin/rtd \
         /usr/share/kavex/WATT1.DAT /usr/share/kavex/WATT2.DAT /usr/share/kavex/WATTSIZE.DAT /usr/share/kavex/OHMTABLE.DAT \
         /usr/share/kavex/PLATEN.WAT /usr/share/kavex/TANK.WAT /usr/share/kavex/PT100.TBL /usr/share/kavex/PT100R0.TBL \
         /usr/share/man/man1/watt.1.gz /usr/share/man/man1/rtd.1.gz \
         /usr/share/doc/kavex-calculators/copyright /usr/share/doc/kavex-calculators/changelog.gz; do
    grep -qx "$f" "$out/contents" || { echo "not in the package: $f" >&2; status=1; }
done
# Nothing but what is installed for users: no tests, benchmarks or stage.
if grep -v -e '^/usr/bin/\(watt\|rtd\)$' -e '^/usr/share/kavex/' -e '^/usr/share/man/man1/' \
        -e '^/usr/share/doc/kavex-calculators/' -e '/$' "$out/contents" >"$out/extra"; then
    echo "unexpected in the package:" >&2
    cat "$out/extra" >&2
    status=1
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kavex-calculators ] || { echo "Package: $(field Package)" >&2; status=1; }
[ "$(field Section)" = science ] || { echo "Section: $(field Section)" >&2; status=1; }
[ -n "$(field Version)" ] || { echo "no Version" >&2; status=1; }
[ -n "$(field Maintainer)" ] || { echo "no Maintainer" >&2; status=1; }
field Depends | grep -q 'libc6' || { echo "Depends not computed: $(field Depends)" >&2; status=1; }
field Description | grep -q 'Heater Sizer' || { echo "Description: $(field Description)" >&2; status=1; }

# The changelog's latest entry is this version of this package.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/kavex-calculators/changelog.gz | gzip -dc >"$out/changelog"
head -n 1 "$out/changelog" | grep -q "^$(field Package) ($(field Version)) " ||
    { echo "changelog: $(head -n 1 "$out/changelog")" >&2; status=1; }
if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error,warning "$deb" >"$out/lintian.log" 2>&1 || { cat "$out/lintian.log" >&2; status=1; }
fi

# The copyright file carries the licence text of LICENSE.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/kavex-calculators/copyright >"$out/copyright"
sed -n '/^License: Expat$/,$p' "$out/copyright" | tail -n +2 | sed -e 's/^ //' -e 's/^\.$//' >"$out/license.pkg"
tail -n +5 "$license" >"$out/license.src"
cmp -s "$out/license.pkg" "$out/license.src" ||
    { echo "copyright: licence text differs from LICENSE" >&2; diff "$out/license.src" "$out/license.pkg" >&2; status=1; }
holder=$(sed -n 's/^Copyright (c) //p' "$license")
grep -qx "Copyright: $holder" "$out/copyright" || { echo "copyright: holder is not $holder" >&2; status=1; }
exit $status
