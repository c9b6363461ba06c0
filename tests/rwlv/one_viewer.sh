#!/usr/bin/env bash
# One viewer per log: a viewer started on a log that a running viewer shows hands it over and
# ends; on another log it opens its own window; a socket left by a killed viewer is taken over.
#   one_viewer.sh <path of RWLV>
set -uo pipefail

program=$1
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

export QT_QPA_PLATFORM=offscreen
export TMPDIR=$tmp/sockets # where the viewers' sockets live
mkdir -p "$TMPDIR" "$tmp/prog" "$tmp/logs"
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
listening() { compgen -G "$TMPDIR/rwlv-*" >/dev/null; }

start "$tmp/logs/a.log"
first=$viewer
wait_for 20 "the first viewer's socket" listening

# The same log by another spelling: handed over, and this viewer ends.
start "$tmp/logs/../logs/a.log"
wait_for 10 "the second viewer on a.log to end" ended "$viewer"
wait "$viewer"
[ $? -eq 0 ] || fail "the viewer that handed over ended with a failure"
running "$first" || fail "the first viewer ended"

# Another log: a window of its own.
start "$tmp/logs/b.log"
other=$viewer
sleep 2
running "$other" || fail "a viewer on another log ended"

# The first viewer killed: its socket is left behind, and the next viewer on a.log takes it.
kill -9 "$first"
wait "$first" 2>/dev/null
start "$tmp/logs/a.log"
third=$viewer
sleep 3
running "$third" || fail "a viewer on a.log after a killed one ended"
start "$tmp/logs/a.log"
wait_for 10 "a viewer on a.log to hand over to the new one" ended "$viewer"
echo "PASS"
