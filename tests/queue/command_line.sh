#!/usr/bin/env bash
# Runwright --run over many inputs from a terminal, with the real program and real processes:
# 1. --input and --jobs 2: never more than two at once, a line per input and a summary, the
#    failed input named with its stage, a missing input failing alone, exit status 1; no viewer
#    started, nothing written beside the program.
# 2. --inputs-from - (standard input) with a file named twice: kept once, exit status 0; a
#    hostile name reaches the tool exactly and runs nothing.
# 3. --stop-on-error: no input starts after the first failure.
# 4. --script with --input writes the script for that input, the viewer's line kept.
# 5. Two runs of the same preset at once never share a script.
# 6. Ctrl+C (SIGINT) stops the queue: status 130, no tool left running.
# 7. Wrong uses of the new options are refused with status 2.
#   command_line.sh <path of Runwright>
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/queue_fixture.sh"

export QT_QPA_PLATFORM=offscreen
export TMPDIR=$tmp/temp
mkdir -p "$TMPDIR"
make_program "$1"
make_inputs a b bad c d
cd "$work" || fail "no work folder"
before=$(find "$prog" -printf "%p %s %T@\n" | sort)

# 1.
"$prog/Runwright" --run q.rwp --input a.txt --input "$work/b.txt" --input bad.txt --input c.txt \
    --input missing.txt --input d.txt --jobs 2 >"$tmp/out" 2>"$tmp/err"
status=$?
[ "$status" -eq 1 ] || fail "a failed input gave exit status $status: $(cat "$tmp/err")"
[ "$(most_at_once)" -eq 2 ] || fail "with --jobs 2, $(most_at_once) ran at once"
for name in a b c d; do
    grep -qx "$work/$name.txt: done in [0-9.]* s" "$tmp/err" || fail "no line for $name: $(cat "$tmp/err")"
done
grep -qx "$work/bad.txt: failed in work (exit status 3) after [0-9.]* s" "$tmp/err" ||
    fail "the failed input: $(cat "$tmp/err")"
grep -qx "$work/missing.txt not found." "$tmp/err" || fail "the missing input: $(cat "$tmp/err")"
tail -n 1 "$tmp/err" | grep -qx "4 done, 2 failed in [0-9.]* s" || fail "summary: $(tail -n 1 "$tmp/err")"
[ "$(wc -l <"$tmp/err")" -eq 7 ] || fail "more than a line per input: $(cat "$tmp/err")"
[ "$(grep -c 'the chain ended' "$tmp/out")" -eq 5 ] || fail "the scripts' output: $(cat "$tmp/out")"
[ "$(sort -u scripts | wc -l)" -eq 5 ] || fail "the inputs shared scripts: $(cat scripts)"
grep -q "^$TMPDIR/runwright-run-" scripts || fail "the scripts are not in run folders: $(cat scripts)"
[ ! -e "$tmp/viewer" ] || fail "the viewer was started: $(cat "$tmp/viewer")"
[ "$(find "$prog" -printf "%p %s %T@\n" | sort)" = "$before" ] || fail "the program folder changed"
[ -z "$(ls -A "$TMPDIR")" ] || fail "left in the temporary folder: $(ls -A "$TMPDIR")"
echo "1. --input --jobs 2: at most 2 at once, lines and summary, status 1"

# 2.
rm -f times scripts
hostile='x $(touch pwned) `touch pwned` "q" '"'"'s'"'"' ;&|'
make_inputs "$hostile"
printf '%s\n' a.txt "$work/c.txt" "" ./a.txt d.txt "$hostile.txt" |
    "$prog/Runwright" --run q.rwp --inputs-from - --input b.txt --jobs 3 >"$tmp/out" 2>"$tmp/err"
status=$?
[ "$status" -eq 0 ] || fail "every input done gave exit status $status: $(cat "$tmp/err")"
tail -n 1 "$tmp/err" | grep -qx "5 done in [0-9.]* s" || fail "summary: $(cat "$tmp/err")"
grep -qxF "start $hostile.txt" <(cut -d' ' -f1-$(($(wc -w <<<"start $hostile.txt"))) times) ||
    fail "the hostile name did not reach the tool exactly: $(cat times)"
[ ! -e pwned ] && [ ! -e "$tmp/pwned" ] || fail "a hostile name ran as a command"
[ "$(grep -c "^start a.txt" times)" -eq 1 ] || fail "a.txt ran $(grep -c "^start a.txt" times) times"
echo "2. --inputs-from -: each file once, status 0"

# 3.
rm -f times
"$prog/Runwright" --run q.rwp --input a.txt --input bad.txt --input c.txt --input d.txt --jobs 1 \
    --stop-on-error >"$tmp/out" 2>"$tmp/err"
status=$?
[ "$status" -eq 1 ] || fail "--stop-on-error gave exit status $status"
tail -n 1 "$tmp/err" | grep -qx "1 done, 1 failed, 2 not started in [0-9.]* s" ||
    fail "summary: $(cat "$tmp/err")"
! grep -qF -e "start c.txt" -e "start d.txt" times || fail "an input started after the failure: $(cat times)"
echo "3. --stop-on-error: nothing starts after the failure"

# 4.
"$prog/Runwright" --script q.rwp --input c.txt >"$tmp/script" 2>"$tmp/err" ||
    fail "--script --input: $(cat "$tmp/err")"
grep -q "\"$prog/tool\" *\"$work/c.txt\"" "$tmp/script" || fail "the script: $(cat "$tmp/script")"
grep -q "RWLV\" \"$work/c.log\"" "$tmp/script" || fail "the viewer's line: $(cat "$tmp/script")"
"$prog/Runwright" --script q.rwp --input missing.txt >/dev/null 2>"$tmp/err"
[ $? -eq 1 ] && grep -qx "missing.txt not found." "$tmp/err" || fail "a missing input: $(cat "$tmp/err")"
echo "4. --script --input: the script for that input"

# 5.
rm -f times scripts
make_inputs p1 p2 p3 q1 q2 q3
echo 1 >delay
"$prog/Runwright" --run q.rwp --input p1.txt --input p2.txt --input p3.txt --jobs 1 >/dev/null 2>"$tmp/err1" &
first=$!
"$prog/Runwright" --run q.rwp --input q1.txt --input q2.txt --input q3.txt --jobs 1 >/dev/null 2>"$tmp/err2" &
second=$!
wait "$first" || fail "the first of two runs: $(cat "$tmp/err1")"
wait "$second" || fail "the second of two runs: $(cat "$tmp/err2")"
[ "$(most_at_once)" -eq 2 ] || fail "the two runs did not overlap: $(cat times)"
[ "$(sort -u scripts | wc -l)" -eq 6 ] || fail "two runs shared a script: $(cat scripts)"
[ "$(find "$prog" -printf "%p %s %T@\n" | sort)" = "$before" ] || fail "the program folder changed"
echo "5. two runs at once: six scripts of their own"

# 6.
rm -f pids
echo 60 >delay
"$prog/Runwright" --run q.rwp --input a.txt --input b.txt --input c.txt --jobs 2 >/dev/null 2>"$tmp/err" &
queue=$!
two_started() { [ "$(wc -l <pids)" -eq 2 ]; }
wait_for 20 "two tools to start" two_started
kill -INT "$queue"
wait "$queue"
status=$?
[ "$status" -eq 130 ] || fail "Ctrl+C gave exit status $status"
while read -r pid; do
    [ ! -e "/proc/$pid" ] || grep -q '^[0-9]* (.*) Z' "/proc/$pid/stat" || fail "tool $pid still runs"
done <pids
tail -n 1 "$tmp/err" | grep -qx "0 done, 2 stopped, 1 not started in [0-9.]* s" ||
    fail "summary: $(cat "$tmp/err")"
echo "6. Ctrl+C: status 130, no tool left"

# 7.
for wrong in "--run q.rwp --input a.txt --jobs 0" "--run q.rwp --jobs 2" "--script q.rwp --inputs-from -" \
    "--input a.txt" "--script q.rwp --input a.txt --input b.txt" "--run q.rwp --input a.txt --jobs x"; do
    # shellcheck disable=SC2086
    "$prog/Runwright" $wrong >/dev/null 2>&1 </dev/null
    status=$?
    [ "$status" -eq 2 ] || fail "\"$wrong\" gave exit status $status"
done
echo "7. wrong uses: status 2"
