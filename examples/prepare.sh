#!/usr/bin/env bash
# Makes the bundled examples ready to run from a program folder:
#   bash examples/prepare.sh PROGRAM_FOLDER WORK_FOLDER
# Each example's files are copied into WORK_FOLDER/<example>/ (the tools write their results
# beside the input, so the source tree stays clean). Its presets are written there from their
# templates: a placeholder @NAME_EXT@ becomes the path of the copied file name.ext (hello.c is
# @HELLO_C@). The stages get the system's tools in PROGRAM_FOLDER/Config/<example>.path.
# Only what is missing is laid out: an input file or preset the user changed and saved, and the
# tools Options > Setup chose, are kept. Remove WORK_FOLDER (or one file) to get it back as
# bundled.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 PROGRAM_FOLDER WORK_FOLDER" >&2
    exit 2
fi
program_dir=$1
work_root=$2
examples_dir="$(cd "$(dirname "$0")" && pwd)"

# prepare EXAMPLE STAGE=TOOL...
prepare() {
    local example=$1
    shift
    local source="$examples_dir/$example"
    local work="$work_root/$example"
    mkdir -p "$work" "$program_dir/Config"

    local file name key
    local -a placeholders=() paths=()
    for file in "$source"/*; do
        name=$(basename "$file")
        case $name in *.rwp) continue ;; esac
        [ -e "$work/$name" ] || cp "$file" "$work/$name"
        key=${name^^}
        key=${key//[.-]/_}
        placeholders+=("@$key@")
        paths+=("$work/$name")
    done

    # Presets keep absolute paths and CR LF line ends.
    local preset line i
    for preset in "$source"/*.rwp; do
        [ -e "$work/$(basename "$preset")" ] && continue
        while IFS= read -r line || [ -n "$line" ]; do
            for i in "${!placeholders[@]}"; do
                line=${line//"${placeholders[$i]}"/"${paths[$i]}"}
            done
            printf '%s\n' "$line"
        done <"$preset" >"$work/$(basename "$preset")"
    done

    local tool_paths="$program_dir/Config/$example.path"
    if [ ! -f "$tool_paths" ]; then
        local stage
        printf 'BasePath = \r\nFileDest = \r\n' >"$tool_paths"
        for stage in "$@"; do
            printf '%s = %s\r\n' "${stage%%=*}" "$(command -v "${stage#*=}" || true)" >>"$tool_paths"
        done
    fi
}

prepare hello-c compile=gcc strip=strip pack=gzip
prepare image-tools resize=convert colours=convert border=convert
