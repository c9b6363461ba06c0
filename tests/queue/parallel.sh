#!/usr/bin/env bash
# The many-inputs examples run for real:
# 1. GNU parallel on this machine, two at a time: each input once, never more than two at once,
#    each run with a script of its own.
# 2. GNU parallel over ssh to a second "machine" on loopback: an OpenSSH server of the test's
#    own on a free port, with a key made here; skipped (77), with the reason, when it cannot start.
# 3. The Slurm job-array script passes sh -n, and its task N runs the N-th input of the list.
#   parallel.sh <path of Runwright> <source folder>
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/queue_fixture.sh"
examples=$2/examples/many-inputs

export QT_QPA_PLATFORM=offscreen
make_program "$1"
make_inputs a b c d 'with blank'
cd "$work" || fail "no work folder"

# 3 first: it needs nothing installed.
sh -n "$examples/slurm-array.sh" || fail "slurm-array.sh does not pass sh -n"
printf '%s\n' "$work/a.txt" "$work/with blank.txt" "$work/c.txt" >inputs.txt
printf '#!/bin/sh\nprintf "%%s|" "$@" > "%s/picked"\n' "$tmp" >"$tmp/stand-in"
chmod +x "$tmp/stand-in"
SLURM_ARRAY_TASK_ID=2 RUNWRIGHT=$tmp/stand-in sh "$examples/slurm-array.sh" q.rwp inputs.txt ||
    fail "task 2 of the array failed"
[ "$(cat "$tmp/picked")" = "--run|q.rwp|--input|$work/with blank.txt|" ] ||
    fail "task 2 ran: $(cat "$tmp/picked")"
SLURM_ARRAY_TASK_ID=4 RUNWRIGHT=$tmp/stand-in sh "$examples/slurm-array.sh" q.rwp inputs.txt 2>/dev/null &&
    fail "task 4 of a list of three succeeded"
SLURM_ARRAY_TASK_ID=1 sh "$examples/slurm-array.sh" q.rwp inputs.txt 2>/dev/null &&
    fail "the program was found without RUNWRIGHT"
PATH=$prog:$PATH SLURM_ARRAY_TASK_ID=1 sh "$examples/slurm-array.sh" q.rwp inputs.txt >/dev/null 2>&1 ||
    fail "task 1 with the real program failed"
grep -q "^start a.txt" times || fail "task 1 did not run a.txt"
echo "3. slurm-array.sh: sh -n, task N runs the N-th input"

command -v parallel >/dev/null || { echo "SKIP: GNU parallel is not installed (scripts/setup.sh --tests)"; exit 77; }
rm -f times scripts

# 1.
parallel --will-cite -j 2 "$prog/Runwright" --run q.rwp --input {} ::: a.txt b.txt c.txt d.txt \
    'with blank.txt' >"$tmp/out" 2>"$tmp/err" || fail "GNU parallel: $(cat "$tmp/err")"
[ "$(grep -c '^start' times)" -eq 5 ] || fail "the inputs ran: $(cat times)"
[ "$(most_at_once)" -eq 2 ] || fail "with -j 2, $(most_at_once) ran at once"
[ "$(sort -u scripts | wc -l)" -eq 5 ] || fail "runs shared a script: $(cat scripts)"
grep -qx "$work/with blank.txt: done in [0-9.]* s" "$tmp/err" || fail "lines: $(cat "$tmp/err")"
echo "1. GNU parallel -j 2: five inputs, two at a time"

# 2.
rm -f times scripts
skip() { echo "SKIP: $*"; exit 77; }
sshd=$(command -v sshd || echo /usr/sbin/sshd)
[ -x "$sshd" ] || skip "no OpenSSH server (openssh-server; scripts/setup.sh --tests)"
command -v ssh >/dev/null || skip "no ssh client (openssh-client)"
# The privilege separation folder sshd wants; only root may make it.
[ -d /run/sshd ] || mkdir -p /run/sshd 2>/dev/null || skip "sshd needs /run/sshd, which cannot be made"
mkdir -m 700 "$tmp/ssh"
ssh-keygen -q -t ed25519 -N '' -f "$tmp/ssh/host" || skip "ssh-keygen cannot make a host key"
ssh-keygen -q -t ed25519 -N '' -f "$tmp/ssh/user" || skip "ssh-keygen cannot make a user key"
cp "$tmp/ssh/user.pub" "$tmp/ssh/authorized_keys"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$tmp/ssh/config" <<CONFIG
ListenAddress 127.0.0.1
Port $port
HostKey $tmp/ssh/host
AuthorizedKeysFile $tmp/ssh/authorized_keys
PidFile $tmp/ssh/sshd.pid
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
StrictModes no
UsePAM no
CONFIG
"$sshd" -D -e -f "$tmp/ssh/config" 2>"$tmp/ssh/log" &
pids+=($!)
ssh_command="ssh -p $port -i $tmp/ssh/user -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o BatchMode=yes -o LogLevel=ERROR"
reachable() { $ssh_command "$(id -un)@127.0.0.1" true </dev/null; }
tries=40
until reachable 2>/dev/null; do
    ((tries-- > 0)) || skip "the OpenSSH server did not start: $(tail -n 3 "$tmp/ssh/log")"
    kill -0 "${pids[-1]}" 2>/dev/null || skip "the OpenSSH server ended: $(tail -n 3 "$tmp/ssh/log")"
    sleep 0.25
done
# The "second machine" sees the files at the same paths, as a shared folder gives them.
parallel --will-cite --ssh "$ssh_command" --sshlogin "2/$(id -un)@127.0.0.1" \
    "$prog/Runwright" --run "$work/q.rwp" --input {} ::: \
    "$work/a.txt" "$work/b.txt" "$work/c.txt" >"$tmp/out" 2>"$tmp/err" ||
    fail "GNU parallel over ssh: $(cat "$tmp/err")"
[ "$(grep -c '^start' times)" -eq 3 ] || fail "over ssh the inputs ran: $(cat times 2>/dev/null)"
grep -qx "$work/b.txt: done in [0-9.]* s" "$tmp/err" || fail "over ssh: $(cat "$tmp/err")"
grep -q "Accepted publickey" "$tmp/ssh/log" || fail "the runs did not go through ssh: $(cat "$tmp/ssh/log")"
echo "2. GNU parallel --sshlogin to loopback: three inputs"
