#!/usr/bin/env bash
# Runwright and the notification area of a real system tray (trayer under openbox, on an X server
# of its own). Send To Tray with no tray minimises; once a tray has come, the window goes into it,
# a run starts from the tray menu, and a click on the notification of its end, or on the icon
# while it shows, brings the window back, shown normal; a tray that ends gives the window back.
# The program lives through all of it.
#   tray.sh RUNWRIGHT_EXECUTABLE
# Exits with 77 (skipped) when Xvfb, xdotool, xwininfo, xprop, openbox or trayer is missing.
set -uo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 RUNWRIGHT_EXECUTABLE" >&2
    exit 2
fi
program=$1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

for tool in Xvfb xdotool xwininfo xprop openbox trayer; do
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
printf 'BasePath = \nFileDest = \nquick = /bin/true\n' >"$tmp/prog/Config/tray.path"
printf 'some text\n' >"$tmp/work/in.txt"
printf 'RWP200\n\n[Header]\nSpecFile = tray.rws\nFile = %s\n\n[Class = quick]\nRun = True\n' \
    "$tmp/work/in.txt" >"$tmp/work/tray.rwp"

start_display
# A window manager gives the tray menu the keyboard, as on a desktop.
openbox >"$tmp/openbox.log" 2>&1 &
pids+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in $(seq 120); do
    wm_running && break
    sleep 0.25
done
wm_running || fail "openbox did not start: $(cat "$tmp/openbox.log")"

title='tray.rwp - Runwright'
# The main window, shown or hidden (it may get a new window of the window system on the way).
main_window() { xdotool search --name "^$title\$" | head -n 1; }
main_shown() { xdotool search --onlyvisible --name "^$title\$" >/dev/null; }
main_hidden() { ! main_shown; }
# The window system's state of the main window: Normal, Iconic or nothing (withdrawn).
wm_state() { xprop -id "$(main_window)" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
is_iconic() { [ "$(wm_state)" = Iconic ]; }
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x "," y "," w "," h}'
}
click_at() { # click_at WINDOW BUTTON: clicks the middle of the window
    local x y w h
    IFS=, read -r x y w h <<<"$(geometry_of "$1")"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "$2"
}
# Clicks the tray icon where the notification does not cover it: the notification's arrow points
# at the icon and may overlap part of it, and a click there would go to the notification.
click_icon_beside_notification() {
    local x y w h nx ny nw nh px py
    IFS=, read -r x y w h <<<"$(geometry_of "$(tray_icon)")"
    IFS=, read -r nx ny nw nh <<<"$(geometry_of "$(notification)")"
    for point in "$((x + w / 2)),$((y + h - 2))" "$((x + 2)),$((y + h - 2))" "$((x + 2)),$((y + 2))"; do
        IFS=, read -r px py <<<"$point"
        if ((px < nx || px >= nx + nw || py < ny || py >= ny + nh)); then
            xdotool mousemove "$px" "$py" click "$1"
            return
        fi
    done
    fail "the notification ($nx,$ny ${nw}x$nh) covers the whole icon ($x,$y ${w}x$h)"
}
# The tray's icon of Runwright: a child of the tray's panel.
tray_icon() {
    xwininfo -root -tree | awk '
        { match($0, /^ */); depth = RLENGTH }
        /"panel"/ { panel = depth; next }
        panel && depth <= panel { panel = 0 }
        panel && /"Runwright"/ { print $1; exit }'
}
has_tray_icon() { [ -n "$(tray_icon)" ]; }
no_tray_icon() { [ -z "$(tray_icon)" ]; }
# Runwright's visible top-level windows other than the main window: the tray menu while it is
# open, the notification while it shows.
popups() {
    local icon main id
    icon=$(tray_icon)
    main=$(main_window)
    for id in $(xdotool search --onlyvisible --class '^Runwright$'); do
        [ "$id" != "$main" ] && [ "$(printf '0x%x' "$id")" != "$icon" ] && echo "$id"
    done
}
# The notification: a popup other than the tray menu (the window menu names) and taller than the
# icon's tool tip.
notification() {
    local id
    for id in $(popups | grep -vx "$menu"); do
        [ "$(geometry_of "$id" | cut -d, -f4)" -gt 40 ] && echo "$id" && return
    done
}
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
back_or_gone() { main_shown || ! kill -0 "$runwright" 2>/dev/null; }
# The window is on screen as the window system shows a window normally.
expect_normal() {
    alive
    wait_for 30 "the main window shown normal ($1)" bash -c \
        "xprop -id $(main_window) WM_STATE | grep -q 'window state: Normal'"
}
send_to_tray() {
    xdotool windowfocus --sync "$(main_window)" || fail "cannot focus the main window"
    xdotool key --clearmodifiers alt+f
    sleep 0.3
    xdotool key t # Send To Tray
}
start_tray() {
    trayer --edge bottom --align right --widthtype request --height 24 >"$tmp/trayer.log" 2>&1 &
    tray=$!
    pids+=("$tray")
    wait_for 30 "the tray to start" bash -c "xwininfo -root -tree | grep -q '\"panel\"'"
}

"$tmp/prog/Runwright" "$tmp/work/tray.rwp" >"$tmp/runwright.out" 2>&1 &
runwright=$!
pids+=("$runwright")
for _ in $(seq 240); do
    back_or_gone && break
    sleep 0.25
done
alive
main_shown || fail "no main window after a minute; Runwright's windows: $(xwininfo -root -tree | grep -i runwright)"

# No tray yet: the window is minimised, not hidden for good.
send_to_tray
wait_for 30 "the window minimised for want of a tray" is_iconic
alive
echo "no tray: Send To Tray minimises"
start_tray
xdotool windowactivate --sync "$(main_window)" 2>/dev/null || fail "cannot bring the window back from minimised"
expect_normal "after the user brought it back from minimised"

# While the notification shows, Qt reports a click on it, and any click on the icon, as a click
# on the notification: the right button on the icon (as a user opens the tray menu again), then
# the left button on the notification itself.
for target in icon notification; do
    send_to_tray
    wait_for 30 "the icon in the tray" has_tray_icon
    wait_for 30 "the window to hide" main_hidden
    open_tray_menu
    xdotool key c # Compile in.txt
    xdotool mousemove 0 0 # away from the icon, whose tool tip would show
    wait_for 30 "the notification of the run's end" has_notification
    echo "icon at $(geometry_of "$(tray_icon)"), notification at $(geometry_of "$(notification)")"
    if [ "$target" = icon ]; then
        click_icon_beside_notification 3
    else
        click_at "$(notification)" 1
    fi
    wait_for 30 "the main window back after a click on the $target" back_or_gone
    expect_normal "back from the tray by a click on the $target"
    wait_for 30 "the icon to go" no_tray_icon
    xdotool key Escape # the tray menu, where the right button opened it
    echo "a click on the $target while the notification shows: the window is back"
done

# The tray ends while the window is in it.
send_to_tray
wait_for 30 "the icon in the tray" has_tray_icon
wait_for 30 "the window to hide" main_hidden
kill "$tray"
wait_for 30 "the main window back when the tray ended" back_or_gone
expect_normal "back when the tray ended"
echo "the tray ended: the window is back"

xdotool windowfocus --sync "$(main_window)" || fail "cannot focus the main window"
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key x # Exit
wait_for 30 "Runwright to end" bash -c "! kill -0 $runwright 2>/dev/null"
wait "$runwright"
status=$?
[ "$status" -eq 0 ] || fail "Runwright ended with status $status: $(cat "$tmp/runwright.out")"
echo "The tray is used safely"
