#!/usr/bin/env bash
# Both programs in a real X server, driven from the keyboard as a user would:
#   smoke.sh CMAKE BUILD_FOLDER SOURCE_FOLDER ARTEFACTS_FOLDER
# The build is installed into a temporary system folder and run as an installed copy, the user's
# XDG folders in the temporary folder too; the examples are prepared there (examples/prepare.sh),
# so nothing of the build folder or of the real user's home changes. Runwright starts on the C
# example's preset; its Run shortcut runs the chain; once the tools' output files and the log
# are there, RWLV starts on the log; Online Help of both programs opens their page beside the
# program; both are closed through their File menus, and their settings are in the user's
# configuration folder, nothing beside the programs. Screenshots go to ARTEFACTS_FOLDER.
set -uo pipefail

if [ $# -ne 4 ]; then
    echo "usage: $0 CMAKE BUILD_FOLDER SOURCE_FOLDER ARTEFACTS_FOLDER" >&2
    exit 2
fi
cmake=$1
build=$2
source=$3
artefacts=$4

source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

ended() { ! kill -0 "$1" 2>/dev/null; }

root="$tmp/install root"
prog="$root/bin"
work="$tmp/examples"
"$cmake" --install "$build" --prefix "$root" >"$tmp/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$tmp/install.log")"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
export XDG_STATE_HOME="$tmp/state" XDG_DATA_DIRS="$tmp/no-such-folder"
mkdir -p "$HOME"
installed=$(ls -A "$prog")
# The examples' tool paths, laid out for a program folder, go to the user's configuration folder.
bash "$source/examples/prepare.sh" "$tmp/prepared" "$work" || fail "examples/prepare.sh failed"
mkdir -p "$XDG_CONFIG_HOME/runwright"
cp "$tmp/prepared/Config/"*.path "$XDG_CONFIG_HOME/runwright/" || fail "no tool paths prepared"
mkdir -p "$artefacts"
rm -f "$artefacts"/*.png

# Stand-ins at the head of PATH: a terminal that runs its command without a window, so the run
# does not depend on which terminal the desktop has, if any; and a document opener that notes
# what Online Help asked for instead of starting a browser.
mkdir -p "$tmp/bin"
cat >"$tmp/bin/x-terminal-emulator" <<'EOF'
#!/bin/sh
[ "$1" = -e ] && shift
exec "$@"
EOF
cat >"$tmp/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >> "$tmp/opened"
EOF
chmod +x "$tmp/bin/x-terminal-emulator" "$tmp/bin/xdg-open"
export PATH="$tmp/bin:$PATH"
start_display


# Gives the window the keyboard focus (there is no window manager to do it) and types keys.
keys() {
    local id
    id=$(window "$1")
    [ -n "$id" ] || fail "no window \"$1\" for the keys ${*:2}"
    xdotool windowfocus --sync "$id" || fail "cannot focus \"$1\""
    shift
    local key
    for key in "$@"; do
        xdotool key --clearmodifiers "$key"
        sleep 0.3
    done
}

shot() {
    import -window "$(window "$1")" "$artefacts/$2.png" || fail "screenshot of \"$1\" failed"
}

# Closes a program through its File menu (Alt+F, then x for Exit); a save-changes question
# would be answered No, so the test never waits on it.
close_program() {
    local title=$1 pid=$2 tries=60
    keys "$title" alt+f x
    while ((tries-- > 0)); do
        ended "$pid" && return 0
        if has_window Confirm; then
            keys Confirm n
        fi
        sleep 0.5
    done
    fail "\"$title\" did not end after Exit"
}

# Runwright on the C example's preset.
"$prog/Runwright" "$work/hello-c/hello.rwp" >"$tmp/runwright.out" 2>&1 &
runwright=$!
pids+=("$runwright")
wait_for 60 "the Runwright window" has_window "hello.rwp - Runwright"
wait_for 20 "Runwright to wait for input" idle "$runwright"
shot "hello.rwp - Runwright" runwright-start

# Run (Compile > Run Batch File, Ctrl+C): the chain compiles, strips and packs.
keys "hello.rwp - Runwright" ctrl+c
log="$work/hello-c/hello.log"
wait_for 120 "the chain's log to say \"pack: done\"" grep -q "pack: done" "$log"
[ -x "$work/hello-c/hello" ] || fail "no program compiled"
[ -s "$work/hello-c/hello.gz" ] || fail "no packed copy"
[ "$("$work/hello-c/hello")" = "HELLO, WORLD!" ] || fail "the compiled program does not shout"
grep -q "compile: done" "$log" && grep -q "strip: done" "$log" ||
    fail "the log misses stages: $(cat "$log")"
wait_for 20 "Runwright to show the run's end" idle "$runwright"
shot "hello.rwp - Runwright" runwright

# Help > Online Help opens the page beside the program.
keys "hello.rwp - Runwright" alt+h o
wait_for 20 "Runwright's Online Help" grep -q "help/runwright.html" "$tmp/opened"

# The log in RWLV.
"$prog/RWLV" "$log" >"$tmp/rwlv.out" 2>&1 &
rwlv=$!
pids+=("$rwlv")
wait_for 60 "the RWLV window" has_window "hello.log - Runwright Log Viewer"
wait_for 20 "RWLV to wait for input" idle "$rwlv"
shot "hello.log - Runwright Log Viewer" rwlv
import -window root "$artefacts/desktop.png" || fail "screenshot of the screen failed"

# About > Online Help.
keys "hello.log - Runwright Log Viewer" alt+a o
wait_for 20 "RWLV's Online Help" grep -q "help/rwlv.html" "$tmp/opened"
while IFS= read -r url; do
    page=${url#file://}
    page=$(printf '%b' "${page//%/\\x}")
    [ -f "$page" ] || fail "Online Help opened $url, which does not exist"
done <"$tmp/opened"

close_program "hello.log - Runwright Log Viewer" "$rwlv"
close_program "hello.rwp - Runwright" "$runwright"
wait "$rwlv" "$runwright"
[ -f "$XDG_CONFIG_HOME/runwright/config.ini" ] || fail "Runwright wrote no settings on closing"
[ -f "$XDG_CONFIG_HOME/runwright/rwlv.ini" ] || fail "RWLV wrote no settings on closing"
[ -f "$XDG_STATE_HOME/runwright/compile.sh" ] || fail "Run wrote no script in the state folder"
[ "$(ls -A "$prog")" = "$installed" ] || fail "written beside the programs: $(ls -A "$prog")"
echo "Both programs ran and closed; screenshots in $artefacts"
