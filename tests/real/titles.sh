#!/usr/bin/env bash
# The titles of Runwright's windows as the window system shows them, read with xprop in a real X
# server: the main window, an error box, the Options dialog and a file dialog each carry their
# own title and nothing appended to it.
#   titles.sh RUNWRIGHT_EXECUTABLE
# Exits with 77 (skipped) when Xvfb, xprop or xdotool is missing.
set -uo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 RUNWRIGHT_EXECUTABLE" >&2
    exit 2
fi
program=$1

for tool in Xvfb xprop xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/setup.sh installs xvfb, x11-utils and xdotool)"
        exit 77
    fi
done

source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

# A program folder of its own, without the viewer beside the program: Launch RWLV then says so.
mkdir -p "$tmp/prog"
cp "$program" "$tmp/prog/Runwright" || fail "cannot copy $program"
start_display

# A visible window whose title begins with this, and a window's
# title as the window system has it (_NET_WM_NAME, which window managers and task bars show).
window_beginning() { xdotool search --onlyvisible --name "^$1" | head -n 1; }
has_window_beginning() { [ -n "$(window_beginning "$1")" ]; }
title_of() { xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }

keys() {
    local id
    id=$(window "$1")
    [ -n "$id" ] || fail "no window \"$1\" for the keys ${*:2}"
    xdotool windowfocus --sync "$id" || fail "cannot focus \"$1\""
    shift
    local key
    for key in "$@"; do
        xdotool key --clearmodifiers "$key"
        sleep 0.3
    done
}

# expect_title TITLE: a window titled TITLE shows, with exactly that title.
expect_title() {
    wait_for 30 "a window \"$1\"" has_window_beginning "$1"
    local id title
    id=$(window_beginning "$1")
    title=$(title_of "$id")
    [ "$title" = "$1" ] || fail "the window system shows \"$title\" where \"$1\" belongs"
    echo "\"$1\" as it should be"
}

"$tmp/prog/Runwright" >"$tmp/runwright.out" 2>&1 &
runwright=$!
pids+=("$runwright")
expect_title Runwright

keys Runwright alt+f r # Launch RWLV
expect_title Error
keys Error Return
wait_for 10 "the error box to close" bash -c "! xdotool search --onlyvisible --name '^Error' >/dev/null"

keys Runwright alt+o s # Options > Setup
expect_title "Runwright Options"
keys "Runwright Options" Escape

keys Runwright ctrl+o # Open Preset
expect_title "Open Preset File"
keys "Open Preset File" Escape

keys Runwright alt+f x # Exit
wait_for 30 "Runwright to end" bash -c "! kill -0 $runwright 2>/dev/null"
echo "Every title shows as it is"
