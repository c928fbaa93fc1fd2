#!/bin/sh
# Installs the Debian packages the build and the tests need, only those that
# are missing; it neither configures nor builds (the Makefile does that).
# Safe to run again.
set -eu

# clang and its runtime: the fuzz targets; groff-base, man-db: the manual
# page checks; dpkg-dev: the package (dpkg-shlibdeps); hershey-fonts-data and
# libhersheyfont-dev: the stroked fonts of the title pages; libncurses-dev:
# the benchmarks' byte comparison with ncurses; zlib1g-dev: the tests decode
# the programs' compressed images with zlib; libexpat1-dev and chromium: the
# heat-up plots parsed as XML and rendered by a browser.
PACKAGES="g++ make cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev
          hershey-fonts-data libhersheyfont-dev clang libclang-rt-14-dev groff-base man-db dpkg-dev
          libncurses-dev zlib1g-dev libexpat1-dev chromium"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    if [ "$(id -u)" -eq 0 ]; then
        SUDO=""
    elif command -v sudo >/dev/null 2>&1; then
        SUDO="sudo"
    else
        echo "Packages missing ($missing) and not root: install them first." >&2
        exit 1
    fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
fi
