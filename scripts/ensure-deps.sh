#!/bin/sh
# Installs what the build needs from Debian's packages, and nothing when all is present.
set -eu

missing=""
need() { # package, test command...
    pkg=$1
    shift
    "$@" >/dev/null 2>&1 || missing="$missing $pkg"
}

need cmake command -v cmake
need ninja-build command -v ninja
need g++ command -v g++
need pkgconf command -v pkg-config
need libgtest-dev pkg-config --exists gtest
need libgmock-dev pkg-config --exists gmock
need libtermkey-dev pkg-config --exists termkey
need libvterm-dev pkg-config --exists vterm

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends$missing" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
for pkg in $missing; do
    if ! apt-cache show "$pkg" >/dev/null 2>&1; then
        apt-get update -qq
        break
    fi
done
echo "Installing:$missing"
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing >/dev/null
