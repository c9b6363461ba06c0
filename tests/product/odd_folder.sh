#!/usr/bin/env bash
# A program folder whose name is not valid UTF-8: both programs say they cannot run from there,
# exit 1 and write nothing, neither beside themselves, nor in the current folder, nor at the
# root of the file system.
#   odd_folder.sh <path of Runwright> <path of RWLV>
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

export QT_QPA_PLATFORM=offscreen
folder=$tmp/$'prog\xff'
mkdir -p "$folder" "$tmp/cwd"
cp "$1" "$folder/Runwright" && cp "$2" "$folder/RWLV" || fail "cannot copy the programs"
printf 'x\n' >"$tmp/cwd/in.rwp"
before=$(ls -a / | tr '\n' ' ')
cd "$tmp/cwd" || fail "no current folder"

# The command line: the message on standard error, status 1.
"$folder/Runwright" --script in.rwp >"$tmp/out" 2>"$tmp/err"
status=$?
[ "$status" -eq 1 ] || fail "Runwright --script exited with $status"
grep -q "cannot run from" "$tmp/err" || fail "no message: $(cat "$tmp/err")"
[ ! -s "$tmp/out" ] || fail "a script was written: $(cat "$tmp/out")"

# The windows: the message (also on standard error) in a box, then nothing more.
for program in Runwright RWLV; do
    "$folder/$program" >/dev/null 2>"$tmp/$program.err" &
    pids+=("$!")
    wait_for 20 "$program's message" grep -q "cannot run from" "$tmp/$program.err"
done

for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
pids=()
[ -z "$(ls -A "$tmp/cwd" | grep -v '^in.rwp$')" ] || fail "written in the current folder: $(ls -A "$tmp/cwd")"
[ "$(ls -A "$folder" | sort | tr '\n' ' ')" = "RWLV Runwright " ] || fail "written beside the programs: $(ls -A "$folder")"
[ "$(ls -a / | tr '\n' ' ')" = "$before" ] || fail "written at the root: $(ls -a /)"
echo "PASS"
