# shellcheck shell=bash
# What the scripts share: they work from the project's root, and install what they lack.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Whether this machine has what the Debian package of that name provides.
provides() {
    case $1 in
    g++) command -v c++ ;;
    binutils) command -v ld ;;
    clang) command -v clang++ ;;
    time) type -P time ;;
    libgtest-dev) c++ -std=c++20 -E -x c++ - <<<'#include <gtest/gtest.h>' ;;
    libgmock-dev) c++ -std=c++20 -E -x c++ - <<<'#include <gmock/gmock.h>' ;;
    locales) command -v localedef && test -e /usr/share/i18n/locales/POSIX ;;
    *) command -v "$1" ;;
    esac >/dev/null 2>&1
}

# Installs those of the given packages that are missing. Without apt it lists them and stops.
need() {
    local package missing=() as_root=()
    for package in g++ make cmake "$@"; do
        provides "$package" || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    ((EUID == 0)) || as_root=(sudo)
    if ! provides apt-get || { ((EUID != 0)) && ! provides sudo; }; then
        echo "Please install these Debian packages, or their equivalents: ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing the missing packages${as_root[*]:+ through sudo}: ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build FOLDER [CMAKE OPTION...]
build() {
    cmake -S . -B "$@" --log-level=WARNING
    cmake --build "$1" --parallel "$(nproc)"
}
