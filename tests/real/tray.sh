#!/usr/bin/env bash
# Runwright in the notification area of a real system tray (trayer, on an X server of its own):
# the window goes to the tray, a run starts from the tray menu, and the notification of its end
# is clicked with either button. The program must live through it and come back.
#   tray.sh RUNWRIGHT_EXECUTABLE
# Exits with 77 (skipped) when Xvfb, xdotool, xwininfo, openbox or trayer is missing.
set -uo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 RUNWRIGHT_EXECUTABLE" >&2
    exit 2
fi
program=$1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

for tool in Xvfb xdotool xwininfo openbox trayer; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/setup.sh installs xvfb, x11-utils, xdotool, openbox and trayer)"
        exit 77
    fi
done

source "$here/../support/session.sh"

# A program folder of its own: the specification, and its one stage given a tool that succeeds.
mkdir -p "$tmp/prog/SpecFiles" "$tmp/prog/Config" "$tmp/work"
cp "$program" "$tmp/prog/Runwright" || fail "cannot copy $program"
cp "$here/testdata/tray.rws" "$tmp/prog/SpecFiles/"
printf 'BasePath = \nFileDest = \nquick = %s\n' /bin/true >"$tmp/prog/Config/tray.path"
printf 'some text\n' >"$tmp/work/in.txt"
printf 'RWP200\n\n[Header]\nSpecFile = tray.rws\nFile = %s\n\n[Class = quick]\nRun = True\n' \
    "$tmp/work/in.txt" >"$tmp/work/tray.rwp"

start_display
# A window manager gives the tray menu the keyboard, as on a desktop.
openbox >"$tmp/openbox.log" 2>&1 &
pids+=($!)
trayer --edge bottom --align right --widthtype request --height 24 >"$tmp/trayer.log" 2>&1 &
pids+=($!)
wait_for 30 "the tray to start" bash -c "xwininfo -root -tree | grep -q '\"panel\"'"

# The window named exactly name (visible or not), and the geometry of a window as X,Y,W,H.
window_named() { xdotool search --name "^$1\$" | head -n 1; }
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x "," y "," w "," h}'
}
# The tray's icon of Runwright: a child of the tray's panel.
tray_icon() {
    xwininfo -root -tree | awk '/"panel"/ {inpanel=1; next} inpanel && /"Runwright"/ {print $1; exit}'
}
has_tray_icon() { [ -n "$(tray_icon)" ]; }
# Runwright's other visible top-level windows than the main window: the tray menu while it is
# open, the notification while it shows.
popups() {
    local icon id
    icon=$(tray_icon)
    for id in $(xdotool search --onlyvisible --class '^Runwright$'); do
        [ "$id" != "$main" ] && [ "$(printf '0x%x' "$id")" != "$icon" ] && echo "$id"
    done
}
has_popup() { [ -n "$(popups)" ]; }
# The notification: a popup other than the tray menu (the window menu names).
notification() { popups | grep -vx "$menu" | head -n 1; }
has_notification() { [ -n "$(notification)" ]; }
# The tray menu by the right button on the icon; the icon may take a moment to be embedded.
open_tray_menu() {
    local try
    for try in 1 2 3 4 5; do
        click_at "$(tray_icon)" 3
        for _ in $(seq 12); do
            menu=$(popups | head -n 1)
            [ -n "$menu" ] && return 0
            sleep 0.25
        done
    done
    fail "the tray menu did not open"
}
alive() { kill -0 "$runwright" 2>/dev/null || fail "Runwright ended: $(cat "$tmp/runwright.out")"; }
click_at() { # click_at WINDOW BUTTON: clicks the middle of the window
    local x y w h
    IFS=, read -r x y w h <<<"$(geometry_of "$1")"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "$2"
}
main_shown() { xdotool search --onlyvisible --name '^tray.rwp - Runwright$' >/dev/null; }
back_or_gone() { main_shown || ! kill -0 "$runwright" 2>/dev/null; }

"$tmp/prog/Runwright" "$tmp/work/tray.rwp" >"$tmp/runwright.out" 2>&1 &
runwright=$!
pids+=("$runwright")
wait_for 30 "the main window" main_shown
main=$(xdotool search --onlyvisible --name '^tray.rwp - Runwright$' | head -n 1)

# While the notification shows, Qt reports a click on it, and any click on the icon, as a click
# on the notification: the right button on the icon (as a user opens the tray menu again), then
# the left button on the notification itself.
for target in icon notification; do
    xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
    xdotool key --clearmodifiers alt+f
    sleep 0.3
    xdotool key t # Send To Tray
    wait_for 10 "the icon in the tray" has_tray_icon
    wait_for 10 "the window to hide" bash -c "! xdotool search --onlyvisible --name '^tray.rwp - Runwright\$' >/dev/null"
    open_tray_menu
    xdotool key c # Compile in.txt
    wait_for 30 "the notification of the run's end" has_notification
    if [ "$target" = icon ]; then
        click_at "$(tray_icon)" 3
    else
        click_at "$(notification)" 1
    fi
    wait_for 10 "the main window back after a click on the $target" back_or_gone
    alive
    xdotool key Escape # the tray menu, where the right button opened it
    echo "a click on the $target while the notification shows: the window is back"
done

xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key x # Exit
wait_for 30 "Runwright to end" bash -c "! kill -0 $runwright 2>/dev/null"
wait "$runwright"
status=$?
[ "$status" -eq 0 ] || fail "Runwright ended with status $status: $(cat "$tmp/runwright.out")"
echo "The tray's notification is clicked safely"
