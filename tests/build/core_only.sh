#!/usr/bin/env bash
# cmake/CoreOnly.cmake stops the configure of a core library that links Qt Gui or Qt Widgets in any
# form, and lets a Qt Core library through. Each case configures a small project.
set -uo pipefail
source_dir=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# name | what the core links | what the library between links | configures?
cases=(
    "Qt Core alone|middle|Qt6::Core|yes"
    "Qt Widgets|Qt6::Widgets||no"
    "through another library|middle|Qt6::Gui|no"
    "only when built|\$<BUILD_INTERFACE:Qt6::Widgets>||no"
    "in one configuration|\$<\$<CONFIG:Debug>:Qt6::Gui>||no"
    "only when linked|middle|\$<LINK_ONLY:Qt6::Widgets>|no"
    "a library file|/usr/lib/x86_64-linux-gnu/libQt6Widgets.so.6||no"
    "a condition that names no target|\$<\$<BOOL:1>:middle>|Qt6::Core|yes"
)

n=0
for case in "${cases[@]}"; do
    IFS='|' read -r name link middle expected <<<"$case"
    n=$((n + 1))
    output=$(cmake -S "$source_dir/tests/build/core-only" -B "$work/$n" -DRW_SOURCE_DIR="$source_dir" \
        "-DLINK=$link" "-DMIDDLE=$middle" 2>&1)
    status=$?
    got=yes
    [ "$status" -eq 0 ] || got=no
    if [ "$got" != "$expected" ]; then
        echo "FAIL: $name: configures=$got, expected $expected"
        echo "$output" | tail -15
        failures=$((failures + 1))
    elif [ "$got" = no ] && ! grep -q "A core library links Qt Gui or Qt Widgets" <<<"$output"; then
        echo "FAIL: $name: stopped for another reason"
        echo "$output" | tail -15
        failures=$((failures + 1))
    else
        echo "PASS: $name"
    fi
done
exit $((failures > 0))
