#!/bin/sh
# A fresh tree built as `make run` builds it installs whole: the programs,
# data, samples and manual pages, with no other target built first.
# Usage: check_install_after_run.sh SOURCE_DIR WORK_DIR BUILD_TYPE [CMAKE_OPTION...]
set -eu
src=$1
work=$2
type=$3
shift 3
rm -rf "$work"
mkdir -p "$work"
cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE="$type" -DKAVEX_TESTS=OFF -DKAVEX_BENCH=OFF "$@" \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; exit 1; }
targets=$(make -s --no-print-directory -C "$src" print-run-targets)
# shellcheck disable=SC2086 # one word a target
cmake --build "$work/build" -j 2 --target $targets >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" --prefix "$work/stage" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; exit 1; }
status=0
for f in bin/watt bin/rtd share/kavex/WATT1.DAT share/kavex/WATTSIZE.DAT share/kavex/OHMTABLE.DAT share/man/man1/watt.1.gz share/man/man1/rtd.1.gz; do
    [ -f "$work/stage/$f" ] || { echo "not installed: $f" >&2; status=1; }
done
rm -rf "$work"
exit $status
