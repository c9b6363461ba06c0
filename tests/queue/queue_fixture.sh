# A program folder with a one-stage specification whose tool notes when it starts and ends;
# sourced by the queue's shell tests after tests/support/session.sh.
#   make_program RUNWRIGHT   lays out $prog (the program, SpecFiles/q.rws, its tool paths, a
#                            stand-in RWLV that notes each start in $tmp/viewer) and $work/q.rwp
#   make_inputs NAME...      $work/NAME.txt for each name
#   most_at_once             the most tool runs that overlapped, from $work/times
# The tool works for the seconds in $work/delay, notes its script ($0 of the script, passed on
# as RW_SCRIPT) in $work/scripts, prints "NAME worked", and fails with status 3 for a name
# holding "bad".
prog=$tmp/prog
work=$tmp/work

make_program() {
    mkdir -p "$prog/SpecFiles" "$prog/Config" "$work"
    cp "$1" "$prog/Runwright" || fail "cannot copy the program"
    cat >"$prog/SpecFiles/q.rws" <<'SPEC'
setup = Queue
{
filter = Text (*.txt)|*.txt
layout:
echo "$0" >> "$FilePath/scripts"
"$ClassEXE=work" $ClassParam=work "$FilePath/$FileName.$FileExt" >> "$FilePath/$FileName.log" 2>&1 || (exit $?)
echo "$FileName: the chain ended"
setsid -f "$RWLV" "$FilePath/$FileName.log" < /dev/null > /dev/null 2>&1
}
group = work
{
name = Work
requireexe = true
exefilter = All Files (*.*)|*.*
checkbox = Verbose
{
param = -v
}
}
SPEC
    cat >"$prog/tool" <<'TOOL'
#!/bin/sh
folder=${1%/*}
name=${1##*/}
echo "start $name $(date +%s%N)" >> "$folder/times"
echo $$ >> "$folder/pids"
sleep "$(cat "$folder/delay")"
echo "end $name $(date +%s%N)" >> "$folder/times"
echo "$name worked"
case $name in *bad*) exit 3 ;; esac
exit 0
TOOL
    printf '#!/bin/sh\necho "$@" >> "%s/viewer"\n' "$tmp" >"$prog/RWLV"
    chmod +x "$prog/tool" "$prog/RWLV"
    printf 'BasePath = \r\nFileDest = \r\nwork = %s\r\n' "$prog/tool" >"$prog/Config/q.path"
    printf '[Runwright]\r\nViewLogAfterCompile = True\r\n' >"$prog/Config/config.ini"
    printf 'RWP200\r\n\r\n[Header]\r\nSpecFile = q.rws\r\n\r\n[Class = work]\r\nRun = True\r\n' \
        >"$work/q.rwp"
    echo 0.5 >"$work/delay"
}

make_inputs() {
    local name
    for name in "$@"; do echo "$name" >"$work/$name.txt"; done
}

most_at_once() {
    sort -k3,3n "$work/times" | awk '$1 == "start" { n++; if (n > m) m = n } $1 == "end" { n-- } END { print m + 0 }'
}
