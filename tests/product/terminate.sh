#!/usr/bin/env bash
# Runwright ended by a signal leaves nothing in the temporary folder, and a run cleans up what a
# killed one left there.
# 1. The window ended by SIGTERM: it exits with the signal's status and its window slot's lock
#    file is gone.
# 2. --run ended by SIGTERM and by SIGINT during a run: the status is the signal's, the run's
#    tool has ended and the run folder is gone.
# 3. A run folder of a program that no longer runs is removed by the next run; one of a program
#    that runs stays.
#   terminate.sh <path of Runwright>
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

export QT_QPA_PLATFORM=offscreen
export TMPDIR=$tmp/temp
prog=$tmp/prog
mkdir -p "$TMPDIR" "$prog/Config" "$prog/SpecFiles" "$tmp/work"
cp "$1" "$prog/Runwright" || fail "cannot copy the program"
locked() { compgen -G "$TMPDIR/runwright-*.lock" >/dev/null; }
run_folder_of() { compgen -G "$TMPDIR/runwright-run-$1-*" >/dev/null; }
dead() { [ ! -e "/proc/$1" ] || grep -q '^[0-9]* (.*) Z' "/proc/$1/stat"; }

"$prog/Runwright" >/dev/null 2>&1 &
window=$!
pids+=("$window")
wait_for 20 "the window's lock file" locked
kill "$window"
wait "$window"
status=$?
[ "$status" -eq 143 ] || fail "the window ended by SIGTERM exited with $status"
! locked || fail "left in the temporary folder: $(ls -A "$TMPDIR")"
echo "1. the window: status 143, no lock file left"

printf 'setup = Wait\n{\nlayout:\nsleep 60 & echo $! > "$FilePath/tool.pid"; wait\n}\n' \
    >"$prog/SpecFiles/wait.rws"
printf 'RWP200\r\n\r\n[Header]\r\nSpecFile = wait.rws\r\nFile = %s\r\n' "$tmp/work/in.txt" \
    >"$tmp/work/wait.rwp"
: >"$tmp/work/in.txt"
for signal in TERM INT; do
    rm -f "$tmp/work/tool.pid"
    "$prog/Runwright" --run "$tmp/work/wait.rwp" >/dev/null 2>"$tmp/err" &
    cli=$!
    pids+=("$cli")
    wait_for 20 "the run's tool" test -s "$tmp/work/tool.pid"
    run_folder_of "$cli" || fail "no run folder of --run in $(ls -A "$TMPDIR")"
    kill -s "$signal" "$cli"
    wait "$cli"
    status=$?
    expected=$((128 + $(kill -l "$signal")))
    [ "$status" -eq "$expected" ] || fail "--run ended by SIG$signal exited with $status: $(cat "$tmp/err")"
    dead "$(cat "$tmp/work/tool.pid")" || fail "the run's tool outlived SIG$signal"
    ! run_folder_of "$cli" || fail "the run folder outlived SIG$signal: $(ls -A "$TMPDIR")"
    echo "2. --run ended by SIG$signal: status $status, its tool ended, no run folder left"
done

# A process id beyond any the system gives, and this shell's own.
mkdir -p "$TMPDIR/runwright-run-999999999-stale" "$TMPDIR/runwright-run-$$-alive"
: >"$TMPDIR/runwright-run-999999999-stale/marks"
printf 'setup = Quick\n{\nlayout:\ntrue\n}\n' >"$prog/SpecFiles/quick.rws"
printf 'RWP200\r\n\r\n[Header]\r\nSpecFile = quick.rws\r\nFile = %s\r\n' "$tmp/work/in.txt" \
    >"$tmp/work/quick.rwp"
"$prog/Runwright" --run "$tmp/work/quick.rwp" >/dev/null 2>"$tmp/err" ||
    fail "the quick run failed: $(cat "$tmp/err")"
[ ! -e "$TMPDIR/runwright-run-999999999-stale" ] || fail "a stale run folder was left"
[ -d "$TMPDIR/runwright-run-$$-alive" ] || fail "the run folder of a running program was removed"
echo "3. a stale run folder was removed, a live one kept"
echo "PASS"
