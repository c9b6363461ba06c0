#!/usr/bin/env bash
# The real viewer under a real window manager: the first start opens a window of 650 x 500
# outer pixels at 190, 134; each close saves the outer bounds and the next start opens exactly
# there, so the window never grows from start to start.
#   window_geometry.sh <path of RWLV>
# Skips (77) where Xvfb, openbox or xdotool are missing.
set -uo pipefail

program=$1
for tool in Xvfb openbox xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"
# An X server of the test's own, whatever other tests run beside it.
start_display
# The settings live beside the program: a copy in a portable folder of its own.
work=$tmp/prog
mkdir -p "$work"
cp "$program" "$work/RWLV" || fail "cannot copy $program"
: >"$work/portable"
# until SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds; false when
# it never did.
until_true() {
    local tries=$(($1 * 10))
    shift
    while ((tries-- > 0)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

openbox >/dev/null 2>&1 &
pids+=($!)
# The window manager runs once it has announced itself on the root window.
wait_for 20 "openbox to start" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

failures=0
# The frame's "left top width height" of window id: the client's place and size and the frame
# the window manager put around it.
frame_of() {
    local info extents
    info=$(xwininfo -id "$1")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    local l r t b
    IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
    local left top width height
    left=$(($(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") - l))
    top=$(($(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info") - t))
    width=$(($(sed -n 's/.*Width: *//p' <<<"$info") + l + r))
    height=$(($(sed -n 's/.*Height: *//p' <<<"$info") + t + b))
    echo "$left $top $width $height"
}
framed_as() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q = && [ "$(frame_of "$1")" = "$2" ]; }
menu_open() { [ "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l)" -ge 2 ]; }

# run_once EXPECTED: starts the viewer, waits until the window manager framed it and the frame is
# as expected (or ten seconds passed), prints the frame, then closes the viewer through its File
# menu.
run_once() {
    "$work/RWLV" >/dev/null 2>&1 &
    local pid=$!
    local id
    id=$(xdotool search --sync --onlyvisible --pid "$pid" --name "Runwright Log Viewer" | head -1)
    until_true 10 framed_as "$id" "$1" || true
    frame_of "$id"
    xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers alt+f
    until_true 10 menu_open "$pid" || echo "FAIL: the File menu did not open" >&2
    xdotool key x
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: the viewer did not close" >&2
        kill "$pid"
        return 1
    fi
}

expect() {
    local what=$1 got=$2 want=$3
    if [ "$got" != "$want" ]; then
        echo "FAIL: $what: got '$got', expected '$want'" >&2
        failures=$((failures + 1))
    else
        echo "ok: $what: $got"
    fi
}

setting() { sed -n "s/^$1 = //p" "$work/Config/rwlv.ini" | tr -d '\r'; }

for start in 1 2 3; do
    expect "start $start, frame left top width height" "$(run_once "190 134 650 500")" \
        "190 134 650 500"
    expect "start $start, saved bounds" \
        "$(setting Left) $(setting Top) $(setting Width) $(setting Height)" "190 134 650 500"
done

# Bounds of the user's own are restored as they were saved.
sed -i -e 's/^Height = .*/Height = 450\r/' -e 's/^Width = .*/Width = 700\r/' \
    -e 's/^Top = .*/Top = 80\r/' -e 's/^Left = .*/Left = 100\r/' "$work/Config/rwlv.ini"
expect "saved bounds restored" "$(run_once "100 80 700 450")" "100 80 700 450"
expect "saved again unchanged" \
    "$(setting Left) $(setting Top) $(setting Width) $(setting Height)" "100 80 700 450"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "window geometry: all checks passed"
