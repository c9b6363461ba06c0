#!/usr/bin/env bash
# A Config folder that its user may not search: --script tells the system's reason for the tool
# paths file, not that the stages' tools "could not be found", which would send the user to set
# up paths that are there. Run as root, the program runs as the user nobody (root may search any
# folder).
#   unreadable_config.sh <path of Runwright>
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/session.sh"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || { echo "SKIP: setpriv is missing"; exit 77; }
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chmod 755 "$tmp"
fi

mkdir -p "$tmp/prog/SpecFiles" "$tmp/prog/Config" "$tmp/work"
cp "$1" "$tmp/prog/Runwright" || fail "cannot copy $1"
cp "$here/../real/testdata/tray.rws" "$tmp/prog/SpecFiles/"
printf 'BasePath = \r\nFileDest = \r\nquick = /bin/true\r\n' >"$tmp/prog/Config/tray.path"
printf 'some text\n' >"$tmp/work/in.txt"
printf 'RWP200\r\n\r\n[Header]\r\nSpecFile = tray.rws\r\nFile = %s\r\n\r\n[Class = quick]\r\nRun = True\r\n' \
    "$tmp/work/in.txt" >"$tmp/work/p.rwp"
chmod -R a+rX "$tmp/prog" "$tmp/work"

"${as_user[@]}" "$tmp/prog/Runwright" --script "$tmp/work/p.rwp" >"$tmp/out" 2>"$tmp/err"
status=$?
[ "$status" -eq 0 ] || fail "with a readable Config folder: status $status: $(cat "$tmp/err")"

chmod 000 "$tmp/prog/Config"
"${as_user[@]}" "$tmp/prog/Runwright" --script "$tmp/work/p.rwp" >"$tmp/out" 2>"$tmp/err"
status=$?
chmod 755 "$tmp/prog/Config"
[ "$status" -eq 1 ] || fail "Runwright --script exited with $status"
grep -q "Permission denied" "$tmp/err" || fail "the system's reason is not told: $(cat "$tmp/err")"
! grep -q "could not be found" "$tmp/err" || fail "told as missing tools: $(cat "$tmp/err")"
[ ! -s "$tmp/out" ] || fail "a script was written"
echo "An unreadable Config folder is told as such"
