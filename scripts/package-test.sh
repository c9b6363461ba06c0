#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks it with lintian, installs it on this
# machine, runs the installed programs as a user would (the command line on an installed example,
# the window opened on a preset through xdg-open in an X server of its own), removes it, and
# checks that nothing of it is left while the user's settings are:
#   scripts/package-test.sh [BUILD_FOLDER]      (default build/; run as root or through sudo)
# It installs what it needs with apt-get. The package is left in BUILD_FOLDER.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
build=$(realpath "${1:-build}")

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
needed=(dpkg-dev fakeroot lintian appstream file xvfb x11-utils xdotool xdg-utils
    shared-mime-info desktop-file-utils libfile-mimeinfo-perl gcc binutils gzip)
missing=()
for package in "${needed[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if ((${#missing[@]})); then
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

source "$source/tests/support/session.sh"

# The package, from what the build folder holds now.
if [ ! -f "$build/CMakeCache.txt" ]; then
    bash scripts/build.sh
fi
cmake "$build" >/dev/null # picks up tools installed since the build was configured
cmake --build "$build" --parallel "$(nproc)"
rm -f "$build"/runwright_*.deb
(cd "$build" && cpack -G DEB >"$tmp/cpack.log" 2>&1) || fail "cpack failed: $(cat "$tmp/cpack.log")"
deb=$(ls "$build"/runwright_*.deb)
echo "Built $deb"
dpkg-deb --field "$deb" Depends

echo "lintian:"
lintian --info --fail-on error "$deb" || fail "lintian found errors"

# Installed as apt installs a downloaded package, the database triggers included.
if dpkg-query -W runwright >/dev/null 2>&1; then
    fail "runwright is installed already; remove it first"
fi
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >"$tmp/apt.log" 2>&1 ||
    fail "apt-get install failed: $(cat "$tmp/apt.log")"
dpkg-query -L runwright >"$tmp/files"
grep -qF 'application/x-runwright-preset:*.rwp' /usr/share/mime/globs2 ||
    fail "the MIME database was not brought up to date"
grep -qF 'application/x-runwright-preset=runwright.desktop' /usr/share/applications/mimeinfo.cache ||
    fail "the desktop database was not brought up to date"
appstreamcli validate --no-net /usr/share/metainfo/org.runwright.Runwright.metainfo.xml ||
    fail "the installed AppStream metadata is not valid"
man -w runwright >/dev/null && man -w RWLV >/dev/null || fail "man finds no page"

# A user of the installed programs, with a home of the test's own.
export HOME="$tmp/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_DATA_DIRS
mkdir -p "$HOME"
work="$tmp/work"
bash /usr/share/doc/runwright/examples/prepare.sh "$tmp/prepared" "$work" ||
    fail "the installed examples could not be prepared"
mkdir -p "$HOME/.config/runwright"
cp "$tmp/prepared/Config/hello-c.path" "$HOME/.config/runwright/"
preset="$work/hello-c/hello.rwp"

runwright --script "$preset" >"$tmp/script.sh" || fail "runwright --script failed"
grep -qF "$(command -v gcc)" "$tmp/script.sh" || fail "the script does not run the compiler"
runwright --run "$preset" >"$tmp/run.out" 2>&1 || fail "runwright --run failed: $(cat "$tmp/run.out")"
[ "$("$work/hello-c/hello")" = "HELLO, WORLD!" ] || fail "the installed example built nothing"
[ -f "$HOME/.local/state/runwright/compile.sh" ] || fail "the script is not in the state folder"

# The window, opened on the preset the way a file manager opens it.
start_display
title="hello.rwp - Runwright"
[ "$(xdg-mime query filetype "$preset")" = application/x-runwright-preset ] ||
    fail "xdg-mime takes the preset for $(xdg-mime query filetype "$preset")"
xdg-open "$preset" >"$tmp/xdg-open.log" 2>&1 &
pids+=($!)
wait_for 60 "the Runwright window from xdg-open" has_window "$title"
id=$(window "$title")
xwininfo -id "$id" | grep -q "Map State: IsViewable" || fail "the window is not shown"
pid=$(xdotool getwindowpid "$id")
[ "$(readlink "/proc/$pid/exe")" = /usr/bin/Runwright ] || fail "xdg-open started another program"
wait_for 20 "Runwright to wait for input" idle "$pid"
xdotool windowfocus --sync "$id"
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key --clearmodifiers x
wait_for 30 "Runwright to close" bash -c "! kill -0 $pid 2>/dev/null"
[ -f "$HOME/.config/runwright/config.ini" ] || fail "Runwright wrote no settings on closing"
grep -qF "$preset" "$HOME/.config/runwright/config.ini" || fail "the preset is not a recent one"

# Removed: every file of the package goes, the databases forget it, the user's files stay.
DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq runwright >"$tmp/apt.log" 2>&1 ||
    fail "apt-get remove failed: $(cat "$tmp/apt.log")"
left=()
while IFS= read -r path; do
    [ -f "$path" ] || [ -L "$path" ] && left+=("$path")
done <"$tmp/files"
[ -e /usr/share/runwright ] && left+=(/usr/share/runwright)
[ -e /usr/share/doc/runwright ] && left+=(/usr/share/doc/runwright)
((${#left[@]} == 0)) || fail "left after removal: ${left[*]}"
! grep -qF 'application/x-runwright-preset' /usr/share/mime/globs2 ||
    fail "the MIME database still knows presets"
! grep -qF 'runwright.desktop' /usr/share/applications/mimeinfo.cache ||
    fail "the desktop database still names runwright.desktop"
[ -f "$HOME/.config/runwright/config.ini" ] && [ -f "$HOME/.config/runwright/hello-c.path" ] ||
    fail "the user's settings went with the package"
echo "The package installs, runs and goes cleanly; the user's settings stay"
