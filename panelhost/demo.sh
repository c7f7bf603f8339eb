#!/usr/bin/env bash
# A short demo flight: power on at Seattle-Tacoma, browse to a few airports by clicks. First its
# readouts, from the shipped quorin.gau loaded by the tests' own loader into a 32-bit Linux
# program (tools/demo/loaded_demo.cpp); then the same flight through the panel host under Wine,
# which writes its PNG frames (1x and 4x) to a folder it names, with a progress line while it
# runs. Both print the flight's lines from one routine (panelhost/flight_readout.h): the panel
# host's are compared with the loaded demo's, and a difference is shown and fails the demo.
# Without the loaded demo, the panel host's lines are shown instead.
# Usage: panelhost/demo.sh BUILD_DIR [FRAMES_DIR] [LOADED_DEMO]   (BUILD_DIR holds panelhost.exe
# and quorin.gau; FRAMES_DIR defaults to BUILD_DIR/demo-frames; LOADED_DEMO, the loaded demo
# program, to build/i386/loaded_demo beside BUILD_DIR). Wine through tools/wine-run.sh; the loaded
# demo under the emulator its tree was configured with (CMAKE_CROSSCOMPILING_EMULATOR, none where
# the kernel runs 32-bit programs).
# Reads: the two programs, the loaded demo's CMakeCache.txt. Writes: FRAMES_DIR: the frames, the
# session script, loaded-demo.txt and panelhost.log (each program's output); the demo's lines on
# stdout.
set -euo pipefail
build=$(cd "${1:?usage: panelhost/demo.sh BUILD_DIR [FRAMES_DIR] [LOADED_DEMO]}" && pwd)
frames=${2:-$build/demo-frames}
loaded_demo=${3:-$build/i386/loaded_demo}
root=$(cd "$(dirname "$0")/.." && pwd)
for file in panelhost.exe quorin.gau; do
    [ -f "$build/$file" ] || { echo "demo: $build/$file is missing; build first" >&2; exit 1; }
done
mkdir -p "$frames"
frames=$(cd "$frames" && pwd)
[ -z "${loaded_demo%%/*}" ] || loaded_demo=$PWD/$loaded_demo
relative=$(realpath --relative-to="$build" "$frames")
rm -f "$frames"/*.png

script="$frames/demo-session.txt"
cat >"$script" <<SESSION
# Seattle-Tacoma, on the ground, heading 340
at 47.449 -122.309
heading 340
refresh
snapshot $relative/01-power-off
click power
refresh
snapshot $relative/02-power-on
click fwd10 21
click fwd1 4
refresh
snapshot $relative/03-seattle-tacoma
click fwd1
refresh
snapshot $relative/04-next-airport
click group-
refresh
snapshot $relative/05-previous-group
click region+
refresh
snapshot $relative/06-next-region
click back1
refresh
snapshot $relative/07-one-back
click power
refresh
snapshot $relative/08-power-off-again
SESSION

cd "$build"
# The flight's lines: the legend, a line a step, the unload.
flight_lines() { grep -E '^(\[[0-9]+\] |step command )' "$1" || true; }
expected="$frames/loaded-demo.txt"
rm -f "$expected"
if [ -x "$loaded_demo" ]; then
    # Its tree's emulator; a loaded demo handed over without its tree (into the guest of the
    # planted-fault table, whose kernel runs 32-bit programs) runs as it is.
    tree_cache="$(dirname "$loaded_demo")/CMakeCache.txt" emulator=
    [ ! -f "$tree_cache" ] || emulator=$(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' "$tree_cache")
    echo "demo: the flight, from quorin.gau loaded by the tests' own loader into a 32-bit Linux program:"
    ${emulator:+"$emulator"} "$loaded_demo" quorin.gau --script "$relative/demo-session.txt" >"$expected"
    sed 's/^/    /' "$expected"
fi

if bash "$root/tools/setup.sh" --runs-i386-natively; then
    echo "demo: the same flight through panelhost.exe under Wine, which draws the frames"
else
    echo "demo: the same flight through panelhost.exe under Wine, which draws the frames (emulated through"
    echo "      qemu-user: this kernel refuses 32-bit programs)"
fi
log="$frames/panelhost.log"
"$root/tools/wine-run.sh" ./panelhost.exe quorin.gau --flight-readouts --script "$relative/demo-session.txt" \
    </dev/null >"$log" 2>&1 &
host=$!
trap 'kill "$host" 2>/dev/null || true' EXIT
# Progress: on a terminal a line kept up to date, otherwise a line every half minute.
started=$SECONDS next=30
say_progress() { printf 'demo: making the frames under Wine ... %s' "$1"; }
while kill -0 "$host" 2>/dev/null; do
    sleep 1
    elapsed=$((SECONDS - started))
    if [ -t 1 ]; then
        printf '\r'; say_progress "$elapsed s"
    elif [ "$elapsed" -ge "$next" ]; then
        say_progress "$elapsed s"; echo
        next=$((next + 30))
    fi
done
status=0
wait "$host" || status=$?
trap - EXIT
[ -t 1 ] && printf '\r'
elapsed=$((SECONDS - started))
if [ "$status" -ne 0 ]; then
    say_progress "failed after $elapsed s (exit $status); the end of its output, all of it in $log:"; echo
    grep -v "qemu: uncaught target signal" "$log" | tail -n 20 | sed 's/^/    /'
    exit 1
fi
say_progress "done ($elapsed s)"; echo
# Its lines as the loaded demo's end, not with a Windows program's carriage returns.
sed -i 's/\r$//' "$log"
# What the panel host said, the qemu-user noise of Wine's processes left out: beside the loaded
# demo's lines, only what is not a flight line (a font it had to replace, say); otherwise all of it.
said=$(grep -v "qemu: uncaught target signal" "$log" || true)
if [ -f "$expected" ]; then
    grep -vE '^(\[[0-9]+\] |step command )' <<<"$said" | sed 's/^/    /' || true
    if ! difference=$(diff <(flight_lines "$expected") <(flight_lines "$log")); then
        echo "demo: the panel host's readouts differ from the loaded demo's (< loaded demo, > panel host):"
        echo "$difference" | sed 's/^/    /'
        exit 1
    fi
    echo "demo: the panel host's readouts match the loaded demo's"
else
    echo "demo: the flight, from the panel host:"
    sed 's/^/    /' <<<"$said"
fi
echo "demo: frames written to $frames:"
ls "$frames"/*.png | sed 's/^/    /'
