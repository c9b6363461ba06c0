#!/usr/bin/env bash
# --run on a full disk.
# 1. The temporary folder is full: a long script runs exactly as written. (Its marked copy once
#    went there, was cut short unnoticed, and ran cut.)
# 2. The program folder is full too: compile.sh cannot be written whole, so the run is refused
#    with the system's reason on standard error and a status that is not 0, nothing of the
#    script runs, and the compile.sh of the run before stays whole.
#   full_disk.sh <path of Runwright>
# Mounting the small disks (tmpfs) needs root: exits with 77 (skipped) otherwise.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: mounting a tmpfs needs root"
    exit 77
fi
prog=$tmp/prog
export TMPDIR=$tmp/temp
mkdir -p "$prog" "$TMPDIR" "$tmp/work"
mounted=()
trap 'for m in "${mounted[@]}"; do umount -l "$m"; done; cleanup' EXIT
for disk in "$prog:$(($(stat -c %s "$1") + 1024 * 1024))" "$TMPDIR:64k"; do
    if ! mount -t tmpfs -o "size=${disk##*:}" tmpfs "${disk%:*}" 2>"$tmp/mount.log"; then
        echo "SKIP: cannot mount a tmpfs: $(cat "$tmp/mount.log")"
        exit 77
    fi
    mounted+=("${disk%:*}")
done
# Takes every block a disk has left.
fill() { cat /dev/zero >"$1/fill" 2>/dev/null; }

export QT_QPA_PLATFORM=offscreen
mkdir -p "$prog/SpecFiles" "$prog/Config" "$tmp/work/victim/keep-this/build-output"
cp "$1" "$prog/Runwright" || fail "cannot copy the program"
{
    printf 'setup = Full\n{\nlayout:\n# %s\n' "$(head -c 110000 /dev/zero | tr '\0' x)"
    printf 'rm -rf "$FilePath/victim/keep-this/build-output"\ntouch "$FilePath/ran"\n}\n'
} >"$prog/SpecFiles/full.rws"
printf 'RWP200\r\n\r\n[Header]\r\nSpecFile = full.rws\r\nFile = %s\r\n' "$tmp/work/in.txt" \
    >"$tmp/work/full.rwp"
: >"$tmp/work/in.txt"

fill "$TMPDIR"
"$prog/Runwright" --run "$tmp/work/full.rwp" >"$tmp/out" 2>"$tmp/err"
status=$?
[ "$status" -eq 0 ] || fail "the run with a full temporary folder exited with $status: $(cat "$tmp/err")"
[ -e "$tmp/work/ran" ] || fail "the script did not run to its end: $(cat "$tmp/err")"
[ -d "$tmp/work/victim/keep-this" ] && [ ! -e "$tmp/work/victim/keep-this/build-output" ] ||
    fail "the script did not do what it says: $(find "$tmp/work/victim")"
echo "1. ran as written with a full temporary folder"

rm "$tmp/work/ran"
printf 'echo the run before\n' >"$prog/compile.sh"
fill "$prog"
"$prog/Runwright" --run "$tmp/work/full.rwp" >"$tmp/out" 2>"$tmp/err"
status=$?
[ "$status" -ne 0 ] || fail "the run on a full disk exited with 0: $(cat "$tmp/err")"
grep -q "No space left on device" "$tmp/err" || fail "no reason on standard error: $(cat "$tmp/err")"
[ ! -e "$tmp/work/ran" ] || fail "the script ran"
[ "$(cat "$prog/compile.sh")" = "echo the run before" ] ||
    fail "compile.sh of the run before was changed: $(head -c 200 "$prog/compile.sh")"
echo "2. refused with status $status: $(tr '\n' ' ' <"$tmp/err")"
