#!/bin/bash
# Makes the logs of this folder from the broken sources in src/, with the tools installed here:
# gcc under make (which enters a sub-folder), clang, the linker, Python. The logs are checked
# in as they came out; run this again only to add a tool's output, then update the tables of
# tst_diagnostics.cpp. The sources are copied to one fixed folder so the logs name the same
# paths every time.
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=/tmp/rwlv-diagnostics
rm -rf "$work" && mkdir -p "$work" && cp -r "$here/src" "$work/proj"
cd "$work/proj" || exit 1
export LC_ALL=C
make > "$here/gcc_make.log" 2>&1
clang -Wall -c sub/broken.c -o /dev/null > "$here/clang.log" 2>&1
gcc link.c -o link > "$here/ld.log" 2>&1
python3 boom.py > "$here/python.log" 2>&1
python3 syntax.py > "$here/python_syntax.log" 2>&1
gcc -c link.c -o link.o
{
    gcc -c fatal.c
    gcc nosuch.c
    make nosuch
    ld -o /dev/null link.o -e main
    python3 -W always warn.py
} > "$here/misc.log" 2>&1
exit 0
