#!/usr/bin/env bash
# Installs what building, running and testing need on a Debian machine. Only missing packages
# are installed; run as root or through sudo.
set -euo pipefail

packages=(
    build-essential cmake ninja-build
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    libqscintilla2-qt6-dev libqt6svg6
    xvfb xauth x11-utils xdotool imagemagick openbox trayer libx11-dev xterm
    gcc binutils gzip
    xdg-utils shared-mime-info desktop-file-utils libglib2.0-bin
    fontconfig fonts-dejavu-core
    clang libclang-rt-14-dev
    # The shells a written script meets; the quoting tests run every script under each.
    dash bash busybox
)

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
