#!/usr/bin/env bash
# make demo's first half: the shipped gauge, loaded by the tests' own loader, flown from power-on
# at Seattle-Tacoma to the next airport and off again, prints the readouts expected.
# Usage: check_loaded_demo.sh loaded_demo quorin.gau
# Reads: the two programs. Writes: the demo's lines when a check fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$("$root/tools/run-i386.sh" "$1" "$2" at 47.449 -122.309 heading 340 refresh click power refresh \
    click fwd10 21 click fwd1 4 refresh click fwd1 refresh click power refresh)
status=0
expect() {
    grep -qF -- "$2" <<<"$out" || { echo "check_loaded_demo: $1: no line with '$2'"; status=1; }
}
expect "switched off, every element hidden" '"Campbell River" "  190 NM" "NORAM NW" "WP    1" "CANADA        "  bearing -17  hidden 111111'
expect "at Seattle-Tacoma" '"Seattle-Tacoma" "  0.0 NM" "NORAM NW" "WP  215" "WASHINGTON    "'
expect "one airport on" '"Sekiu" "   94 NM" "NORAM NW" "WP  216" "WASHINGTON    "'
expect "unloaded" '[13] unload: killed, shut down and freed'
[ "$status" -eq 0 ] || { echo "$out"; exit 1; }
echo "check_loaded_demo: the flight's readouts are as expected"
