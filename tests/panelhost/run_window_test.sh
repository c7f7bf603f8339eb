#!/usr/bin/env bash
# The panel window on a virtual X server: start it, click the power button and then one forward
# with the X pointer, take a screenshot of the display, jump onto the airport, turn and speed up
# by keys, close the window with Esc, and check the host's readouts and the screenshot's pixels
# (check_window.py).
# Usage: run_window_test.sh path/to/panelhost.exe path/to/quorin.gau
# Reads: the two programs. Writes: a temporary folder with window.out (the readouts),
# window.err, screen.xwd and window.png (the window, cut from the screenshot), kept and named
# when a check fails; window.png also to QUORIN_WINDOW_SCREENSHOT when that names a file (the
# README's picture). Needs xvfb-run, xdotool and xwd (tools/setup.sh installs them).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
for tool in xvfb-run xdotool xwd; do
    command -v "$tool" >/dev/null || { echo "window test: $tool is missing; run tools/setup.sh" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/panelhost-window.XXXXXX")
cp "$1" "$work/panelhost.exe"
cp "$2" "$work/quorin.gau"
cd "$work"

status=0
xvfb-run --auto-servernum --server-args="-screen 0 800x600x24" \
    bash "$here/window_session.sh" "$root" >session.log 2>&1 || status=$?
if [ "$status" -eq 0 ] && python3 "$here/check_window.py" "$work"; then
    [ -z "${QUORIN_WINDOW_SCREENSHOT:-}" ] || cp window.png "$QUORIN_WINDOW_SCREENSHOT"
    rm -rf "$work"
else
    cat session.log >&2
    echo "window test: failed; its output is kept in $work" >&2
    exit 1
fi
