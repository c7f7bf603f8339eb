#!/usr/bin/env bash
# A short demo flight: power on near Seattle, browse to a few airports by clicks. First its
# readouts at once, from the shipped quorin.gau loaded by the tests' own loader into a 32-bit
# Linux program (tools/demo/loaded_demo.cpp); then the same flight through the panel host under
# Wine, its readouts printed again and its PNG frames (1x and 4x) written to a folder it names.
# Usage: panelhost/demo.sh BUILD_DIR [FRAMES_DIR] [LOADED_DEMO]   (BUILD_DIR holds panelhost.exe
# and quorin.gau; FRAMES_DIR defaults to BUILD_DIR/demo-frames; LOADED_DEMO, the loaded demo
# program, to build/i386/loaded_demo beside BUILD_DIR). Wine through tools/wine-run.sh.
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
relative=$(realpath --relative-to="$build" "$frames")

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
snapshot $relative/05-previous-state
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

if [ -x "$loaded_demo" ]; then
    echo "demo: the flight's readouts, from quorin.gau loaded by the tests' own loader (no frames):"
    "$root/tools/run-i386.sh" "$loaded_demo" "$build/quorin.gau" --script "$script" | sed 's/^/    /'
fi
if bash "$root/tools/setup.sh" --runs-i386-natively; then
    echo "demo: now the frames: the same flight through panelhost.exe under Wine (seconds)"
else
    # Measured on an emulating machine with eight processors: Wine's start-up dominates.
    echo "demo: now the frames: the same flight through panelhost.exe under Wine, emulated (this kernel refuses"
    echo "      32-bit programs): about a minute, a minute or two more the first time on this machine while Wine"
    echo "      makes its prefix; the readouts above are already the flight's"
fi
cd "$build"
"$root/tools/wine-run.sh" ./panelhost.exe quorin.gau --script "$relative/demo-session.txt" 2> >(grep --line-buffered -v "qemu: uncaught target signal" >&2)
echo "demo: frames written to $frames:"
ls "$frames"/*.png | sed 's/^/    /'
