#!/usr/bin/env bash
# The pilot's side of the window test, on the X display xvfb-run gives it: runs panelhost.exe
# --window in the current folder, clicks through xdotool at the screen points the host's
# readout names, takes the screenshot, presses J, Right and Up, and closes the window with Esc.
# Usage: window_session.sh PROJECT_ROOT   (from run_window_test.sh)
# Reads: window.out as the host writes it. Writes: window.out, window.err, screen.xwd.
set -euo pipefail
root=$1
# Under emulated Wine the window can take many minutes to open; each click, far less.
patience=${QUORIN_WINDOW_PATIENCE:-1800}

"$root/tools/wine-run.sh" ./panelhost.exe quorin.gau --window >window.out 2>window.err &
host=$!

# Waits until window.out holds a line matching the pattern; fails if the host ends first.
wait_for() {
    local waited=0
    until grep -q "$1" window.out; do
        kill -0 "$host" 2>/dev/null || { echo "panelhost ended before printing '$1'" >&2; cat window.err >&2; exit 1; }
        [ "$waited" -lt "$patience" ] || { echo "no '$1' after $patience s" >&2; kill "$host"; exit 1; }
        sleep 2
        waited=$((waited + 2))
    done
}

wait_for '^\[[0-9]*\] window: opened'
opened=$(grep '^\[[0-9]*\] window: opened' window.out)
read -r left top scale <<<"$(sed -n 's/.*client area at screen \(-*[0-9]*\),\(-*[0-9]*\), scale \([0-9]*\).*/\1 \2 \3/p' <<<"$opened")"

# Clicks the middle of a named button, as the host reported it, at the window's scale.
click() {
    local at
    at=$(grep -o "[ ,]$1 [0-9]*,[0-9]*" <<<"$opened" | grep -o '[0-9]*,[0-9]*')
    local x=${at%,*} y=${at#*,}
    xdotool mousemove $((left + x * scale + scale / 2)) $((top + y * scale + scale / 2)) click 1
    wait_for "^\[[0-9]*\] window click $x,$y"
}
click power
click fwd1
sleep 2  # a few refreshes, so that the screen shows the step
xwd -root -silent >screen.xwd
echo "$opened" >opened.txt

for key in J Right Up; do
    xdotool key "$([ "$key" = J ] && echo j || echo "$key")"
    wait_for "^\[[0-9]*\] window key $key"
done
xdotool key Escape
status=0
wait "$host" || status=$?
[ "$status" -eq 0 ] || { echo "panelhost exited with status $status" >&2; cat window.err >&2; exit 1; }
