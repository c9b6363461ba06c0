# What the shell tests that drive the real programs share; sourced, not run.
#   fail MESSAGE                    prints FAIL: MESSAGE and ends the test
#   $tmp                            a folder of the test's own, removed at the end
#   pids+=("$!")                    a process started in the background, ended at the end
#   wait_for SECONDS WHAT COMMAND…  runs COMMAND every quarter second until it succeeds
#   idle PID                        the program's main thread waits in its event loop

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tmp=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$tmp"
}
trap cleanup EXIT

wait_for() {
    local seconds=$1 what=$2
    shift 2
    local tries=$((seconds * 4))
    while ((tries-- > 0)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.25
    done
    fail "timed out after ${seconds}s waiting for $what"
}

# start_display: an X server of its own (Xvfb picks a free number) for programs on the real xcb
# platform, with a runtime folder of the test's own; DISPLAY names it.
start_display() {
    mkdir -p "$tmp/runtime"
    chmod 700 "$tmp/runtime"
    export XDG_RUNTIME_DIR="$tmp/runtime"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY SESSION_MANAGER
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
    pids+=($!)
    wait_for 30 "Xvfb to start" test -s "$tmp/display"
    export DISPLAY=":$(head -n 1 "$tmp/display")"
}

# The program's main thread sleeps in its event loop (the window's or a dialog's): it has handled
# everything it was sent so far, such as showing its window, and takes keys as a user types them.
idle() { grep -q poll "/proc/$1/wchan" 2>/dev/null; }

# The visible window with exactly this title, and whether there is one.
window() { xdotool search --onlyvisible --name "^$1\$" | head -n 1; }
has_window() { [ -n "$(window "$1")" ]; }
