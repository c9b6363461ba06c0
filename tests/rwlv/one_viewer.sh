#!/usr/bin/env bash
# One viewer per log: a viewer started on a log that a running viewer shows hands it over and
# ends; on another log it opens its own window; a socket left by a killed viewer is taken over;
# two viewers started at once on one log give one window; a folder another user planted for the
# sockets is not used, and the viewer opens its own window; SIGTERM leaves no socket behind.
#   one_viewer.sh <path of RWLV>
set -uo pipefail

program=$1
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$tmp/run # where the viewers' sockets live
mkdir -p "$XDG_RUNTIME_DIR" "$tmp/prog" "$tmp/logs"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$program" "$tmp/prog/RWLV" || fail "cannot copy $program"
printf 'compile: done\n' >"$tmp/logs/a.log"
printf 'other\n' >"$tmp/logs/b.log"

# start LOG: a viewer in the background; its pid in $viewer.
start() {
    "$tmp/prog/RWLV" "$1" >/dev/null 2>&1 &
    viewer=$!
    pids+=("$viewer")
}
running() { kill -0 "$1" 2>/dev/null; }
ended() { ! running "$1"; }
sockets() { find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'rwlv-*' | wc -l; }
listening() { [ "$(sockets)" -ge "$1" ]; }
# The viewer's main thread waits in its event loop (the window's or a message box's): it has
# done what it does on starting.
idle() { grep -q poll "/proc/$1/wchan" 2>/dev/null; }
# The inode of a.log's socket (named after the log's real path): the one the first viewer made is
# replaced when it is taken over.
socket_a=$XDG_RUNTIME_DIR/rwlv-$(printf %s "$(realpath "$tmp/logs/a.log")" | sha1sum | cut -d' ' -f1)
inode_of_a() { [ -S "$socket_a" ] && stat -c %i "$socket_a"; }
replaced() { [ -n "$(inode_of_a)" ] && [ "$(inode_of_a)" != "$1" ]; }

start "$tmp/logs/a.log"
first=$viewer
wait_for 20 "the first viewer's socket" inode_of_a
old_inode=$(inode_of_a)

# The same log by another spelling: handed over, and this viewer ends.
start "$tmp/logs/../logs/a.log"
wait_for 10 "the second viewer on a.log to end" ended "$viewer"
wait "$viewer"
[ $? -eq 0 ] || fail "the viewer that handed over ended with a failure"
running "$first" || fail "the first viewer ended"

# Another log: a window of its own, listening beside the first.
start "$tmp/logs/b.log"
other=$viewer
wait_for 20 "the viewer on b.log to listen" listening 2
running "$other" || fail "a viewer on another log ended"

# The first viewer killed: its socket is left behind, and the next viewer on a.log takes it.
kill -9 "$first"
wait "$first" 2>/dev/null
start "$tmp/logs/a.log"
third=$viewer
wait_for 20 "a viewer on a.log to take the socket over" replaced "$old_inode"
running "$third" || fail "a viewer on a.log after a killed one ended"
start "$tmp/logs/a.log"
wait_for 10 "a viewer on a.log to hand over to the new one" ended "$viewer"
# Ended by SIGTERM, the viewers remove their sockets.
kill "$third" "$other"
wait "$third" "$other" 2>/dev/null
[ "$(sockets)" -eq 0 ] || fail "sockets left behind after SIGTERM: $(ls "$XDG_RUNTIME_DIR")"

# SIGTERM while a message box is up (here the one for a missing file) ends the viewer too.
start "$tmp/logs/missing.log"
boxed=$viewer
wait_for 20 "the viewer on a missing log to show its box" idle "$boxed"
kill "$boxed"
wait_for 10 "the viewer with a box to end on SIGTERM" ended "$boxed"
wait "$boxed"
status=$?
[ "$status" -eq 143 ] || fail "a viewer ended by SIGTERM exited with $status"

# Two viewers on one log started together, five times: always one window.
for round in 1 2 3 4 5; do
    start "$tmp/logs/a.log"
    one=$viewer
    start "$tmp/logs/a.log"
    two=$viewer
    wait_for 20 "one of two viewers started together to end (round $round)" \
        sh -c "! kill -0 $one 2>/dev/null || ! kill -0 $two 2>/dev/null"
    if running "$one"; then kept=$one; else kept=$two; fi
    running "$kept" || fail "both viewers started together ended (round $round)"
    kill "$kept"
    wait "$one" "$two" 2>/dev/null
done

# Without a runtime folder the sockets go into a folder of the user's own in the temporary
# folder. One that another user made there beforehand is not trusted: a window opens.
if [ "$(id -u)" -eq 0 ]; then
    unset XDG_RUNTIME_DIR
    export TMPDIR=$tmp/shared
    mkdir -p "$TMPDIR/rwlv-0"
    chmod 1777 "$TMPDIR"
    chmod 777 "$TMPDIR/rwlv-0"
    chown 65534:65534 "$TMPDIR/rwlv-0"
    start "$tmp/logs/a.log"
    planted=$viewer
    start "$tmp/logs/a.log"
    second=$viewer
    # Neither may take the other's log: with no trusted folder each shows its own window.
    # A viewer that wrongly handed over would have ended before it waited in a window.
    wait_for 20 "the viewers to wait in their windows" \
        sh -c "grep -q poll /proc/$planted/wchan && grep -q poll /proc/$second/wchan"
    running "$planted" && running "$second" || fail "a viewer ended on a planted folder"
    [ -z "$(find "$TMPDIR/rwlv-0" -type s)" ] || fail "a viewer listened in a planted folder"
else
    echo "SKIP: a folder planted by another user needs root"
fi
echo "PASS"
