#!/usr/bin/env bash
# Installs what is missing on a Debian machine; run as root or through sudo.
#
#   scripts/setup.sh            building and running the programs and the examples' chains
#   scripts/setup.sh --tests    and running the tests and the benchmarks (a display server, a
#                               window manager and a tray, the shells a script meets, ...)
#   scripts/setup.sh --ci       and what CI alone uses: clang for the fuzz targets, clang-format
set -euo pipefail

packages=(
    build-essential cmake ninja-build
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    libqscintilla2-qt6-dev libqt6svg6
    xdg-utils shared-mime-info desktop-file-utils libglib2.0-bin
    # Without a desktop's own file-type service, xdg-mime and xdg-open know a file's type from
    # the MIME database only through mimetype: a preset would otherwise be plain text to them.
    libfile-mimeinfo-perl
    # The icons drawn at the usual sizes, and the manual pages read as man shows them.
    librsvg2-bin man-db
    fontconfig fonts-dejavu-core
    # The examples' chains.
    gcc binutils gzip imagemagick
)
test_packages=(
    xvfb xauth x11-utils xdotool openbox trayer libx11-dev xterm
    # The shells a written script meets; the quoting tests run every script under each.
    dash bash busybox
    # Many inputs across processes and machines: GNU parallel, locally and over ssh to loopback.
    parallel openssh-server openssh-client
)
# The package check (scripts/package-test.sh): building, linting and installing the .deb.
ci_packages=(clang libclang-rt-14-dev clang-format dpkg-dev fakeroot lintian appstream file)

case "${1:-}" in
"") ;;
--tests) packages+=("${test_packages[@]}") ;;
--ci) packages+=("${test_packages[@]}" "${ci_packages[@]}") ;;
*)
    echo "usage: scripts/setup.sh [--tests | --ci]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
