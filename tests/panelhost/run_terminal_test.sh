#!/usr/bin/env bash
# Wine's runs as a user starts them at a shell: standard input, output and error a terminal (a
# pseudo-terminal of the test's own, run_in_terminal.py). The demo's flight (panelhost/demo.sh, as
# make demo runs it) must end 0 with its readouts and frames, and the panel window (as make window
# starts it, on a virtual X server, closed by Esc) must open and end 0; a message the host writes
# on the way (the font fallback) must show where it was written, not at the end.
# Usage: run_terminal_test.sh path/to/panelhost.exe path/to/quorin.gau
# Reads: the two programs. Writes: a temporary folder with each run's transcript, kept and named
# when a check fails; a line a run with its time.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
limit=${TERMINAL_SECONDS:-180}
work=$(mktemp -d "${TMPDIR:-/tmp}/panelhost-terminal.XXXXXX")
mkdir -p "$work/build"
cp "$1" "$work/build/panelhost.exe"
cp "$2" "$work/build/quorin.gau"
failed=0

# check NAME TRANSCRIPT STATUS SECONDS PATTERN...: each pattern (extended regex) must match a line.
check() {
    local name=$1 transcript=$2 status=$3 seconds=$4 missing=()
    shift 4
    for pattern in "$@"; do grep -Eq -- "$pattern" "$transcript" || missing+=("$pattern"); done
    if [ "$status" -eq 0 ] && [ ${#missing[@]} -eq 0 ]; then
        echo "ok: $name in a terminal (exit 0, $seconds s)"
    else
        echo "FAILED: $name in a terminal: exit $status after $seconds s${missing:+, missing /${missing[*]}/}; its end:"
        grep -v "^$" "$transcript" | tail -n 12 | sed 's/^/    /'
        failed=1
    fi
}

# The demo's flight, without the loaded demo's readouts (not part of this build): the panel
# host's own lines, shown as it wrote them.
started=$SECONDS status=0
python3 "$here/run_in_terminal.py" "$limit" "$work/demo.txt" \
    bash "$root/panelhost/demo.sh" "$work/build" "$work/build/demo-frames" "$work/no-loaded-demo" || status=$?
check demo "$work/demo.txt" "$status" $((SECONDS - started)) \
    '^ +\[0\] load quorin.gau +screen blank' '^ +\[13\] refresh +Sekiu +WP 216 +94 NM +322 ' \
    '^ +\[27\] unload: killed, shut down and freed' 'making the frames under Wine \.\.\. done' \
    'demo-frames/08-power-off-again-4x.png'
# A message belongs where it was said: the font fallback (where Courier New is not installed) at
# the first refresh with the power on, before that refresh's readouts, not at the end.
font=$(grep -n "^ *panelhost: font .* is not installed" "$work/demo.txt" | head -n 1 | cut -d: -f1)
refresh=$(grep -n '^ *\[6\] refresh' "$work/demo.txt" | head -n 1 | cut -d: -f1)
if [ -n "$font" ] && { [ -z "$refresh" ] || [ "$font" -gt "$refresh" ]; }; then
    echo "FAILED: demo in a terminal: the font fallback's message (line $font) came after step 6's readouts (line ${refresh:-none})"
    failed=1
fi
frames=$(find "$work/build/demo-frames" -name '*.png' | wc -l)
[ "$frames" -eq 16 ] || { echo "FAILED: demo in a terminal wrote $frames frames, not 16"; failed=1; }

# The panel window, closed by Esc once it shows.
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    started=$SECONDS status=0
    (cd "$work/build" && xvfb-run --auto-servernum --server-args="-screen 0 800x600x24" bash -c '
        python3 "$1/run_in_terminal.py" "$2" "$3" "$4/tools/wine-run.sh" ./panelhost.exe quorin.gau --window &
        host=$!
        window=$(timeout "$2" xdotool search --sync --name "panelhost - " 2>/dev/null | head -n 1)
        [ -z "$window" ] || { sleep 2; xdotool windowfocus "$window"; xdotool key Escape; }
        wait "$host"' window "$here" "$limit" "$work/window.txt" "$root") || status=$?
    check window "$work/window.txt" "$status" $((SECONDS - started)) \
        '^\[[0-9]+\] window: opened' '^\[[0-9]+\] window key Esc' 'unload: killed, shut down and freed'
else
    echo "FAILED: the window's run needs xvfb-run and xdotool (tools/setup.sh installs them)"
    failed=1
fi

if [ "$failed" -ne 0 ]; then
    echo "the runs' transcripts are kept in $work" >&2
    exit 1
fi
rm -rf "$work"
