#!/usr/bin/env bash
# A short demo flight through the panel host: power on near Seattle, browse to a few airports
# by clicks, print the readouts, and write the PNG frames (1x and 4x) to a folder it names.
# Usage: panelhost/demo.sh BUILD_DIR [FRAMES_DIR]   (BUILD_DIR holds panelhost.exe and quorin.gau;
# FRAMES_DIR defaults to BUILD_DIR/demo-frames). Under Wine, through tools/wine-run.sh.
set -euo pipefail
build=$(cd "${1:?usage: panelhost/demo.sh BUILD_DIR [FRAMES_DIR]}" && pwd)
frames=${2:-$build/demo-frames}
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

if bash "$root/tools/setup.sh" --runs-i386-natively; then
    echo "demo: running panelhost.exe under Wine"
else
    echo "demo: running panelhost.exe under Wine, emulated: this kernel refuses 32-bit programs, so it can take several minutes"
fi
cd "$build"
"$root/tools/wine-run.sh" ./panelhost.exe quorin.gau --script "$relative/demo-session.txt" 2> >(grep -v "qemu: uncaught target signal" >&2)
echo "demo: frames written to $frames:"
ls "$frames"/*.png | sed 's/^/    /'
