#!/usr/bin/env bash
# A run in a terminal window, for real: Runwright, with "Run in a terminal window" and View Log
# After Compile on, runs the C example's chain in xterm. The viewer opens on the log, the terminal
# waits for Enter, and the viewer stays open once the terminal has closed.
#   terminal.sh CMAKE BUILD_FOLDER SOURCE_FOLDER
# Exits with 77 (skipped) when Xvfb, xterm or xdotool is missing.
set -uo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 CMAKE BUILD_FOLDER SOURCE_FOLDER" >&2
    exit 2
fi
cmake=$1
build=$2
source=$3

for tool in Xvfb xterm xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/setup.sh installs xvfb, xterm and xdotool)"
        exit 77
    fi
done

source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

# A portable copy of the build's program folder, so that nothing of the build folder changes.
prog="$tmp/program folder"
work="$tmp/examples"
mkdir -p "$prog"
cp -R "$build/bin/Runwright" "$build/bin/RWLV" "$build/bin/SpecFiles" "$build/bin/help" \
    "$build/bin/portable" "$prog/" || fail "cannot copy the program folder"
bash "$source/examples/prepare.sh" "$prog" "$work" || fail "examples/prepare.sh failed"
printf '[Runwright]\r\nViewLogAfterCompile = True\r\nRunInTerminal = True\r\n' \
    >"$prog/Config/config.ini"

# xterm as the desktop's terminal, whatever else the machine has.
mkdir -p "$tmp/bin"
ln -s "$(command -v xterm)" "$tmp/bin/x-terminal-emulator"
export PATH="$tmp/bin:$PATH"
start_display

terminal_window() { xdotool search --onlyvisible --class '^xterm$' | head -n 1; }
has_terminal() { [ -n "$(terminal_window)" ]; }
# The programs started detached are not this script's children: they are ended at the end too.
own_pid_of() {
    local pid
    pid=$(xdotool getwindowpid "$1" 2>/dev/null) && pids+=("$pid")
}
# There is no window manager: the focus is given by hand.
keys_to() {
    xdotool windowfocus --sync "$1" || fail "cannot focus window $1"
    shift
    local key
    for key in "$@"; do
        xdotool key --clearmodifiers "$key"
        sleep 0.3
    done
}

"$prog/Runwright" "$work/hello-c/hello.rwp" >"$tmp/runwright.out" 2>&1 &
pids+=($!)
wait_for 60 "the Runwright window" has_window "hello.rwp - Runwright"
wait_for 20 "Runwright to wait for input" idle "${pids[-1]}"
keys_to "$(window "hello.rwp - Runwright")" ctrl+c # Compile > Run Batch File

wait_for 60 "the terminal window" has_terminal
terminal=$(terminal_window)
own_pid_of "$terminal"
log="$work/hello-c/hello.log"
viewer_title="hello.log - Runwright Log Viewer"
wait_for 120 "the viewer on the log" has_window "$viewer_title"
viewer=$(window "$viewer_title")
own_pid_of "$viewer"
grep -q "pack: done" "$log" || fail "the chain did not run to its end: $(cat "$log")"

# The terminal waits for Enter after the script (its shell blocks reading the terminal); then it
# closes, and the viewer stays.
terminal_pid=$(xdotool getwindowpid "$terminal")
viewer_pid=$(xdotool getwindowpid "$viewer")
reading() {
    local child
    for child in $(pgrep -P "$terminal_pid"); do
        grep -qE "tty_read|wait_woken" "/proc/$child/wchan" 2>/dev/null && return 0
    done
    return 1
}
wait_for 30 "the terminal to wait for Enter" reading
has_terminal || fail "the terminal closed before Enter"
keys_to "$terminal" Return
wait_for 30 "the terminal to end" bash -c "! kill -0 $terminal_pid"
# The hang-up of the closed terminal has reached every process it would reach.
kill -0 "$viewer_pid" 2>/dev/null || fail "the viewer ended with the terminal"
wait_for 20 "the viewer to wait for input" idle "$viewer_pid"
[ "$(window "$viewer_title")" = "$viewer" ] || fail "the viewer closed with the terminal"
echo "The viewer opened on the log and outlived the terminal"
