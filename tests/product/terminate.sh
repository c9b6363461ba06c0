#!/usr/bin/env bash
# Runwright's window ended by SIGTERM: it exits with the signal's status and leaves nothing in
# the temporary folder (its window slot's lock file).
#   terminate.sh <path of Runwright>
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

export QT_QPA_PLATFORM=offscreen
export TMPDIR=$tmp/temp
mkdir -p "$TMPDIR" "$tmp/prog/Config"
cp "$1" "$tmp/prog/Runwright" || fail "cannot copy the program"
locked() { compgen -G "$TMPDIR/runwright-*.lock" >/dev/null; }

"$tmp/prog/Runwright" >/dev/null 2>&1 &
window=$!
pids+=("$window")
wait_for 20 "the window's lock file" locked
kill "$window"
wait "$window"
status=$?
[ "$status" -eq 143 ] || fail "the window ended by SIGTERM exited with $status"
! locked || fail "left in the temporary folder: $(ls -A "$TMPDIR")"
echo "PASS"
