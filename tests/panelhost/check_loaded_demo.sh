#!/usr/bin/env bash
# make demo's first half: the shipped gauge, loaded by the tests' own loader, flown from power-on
# at Seattle-Tacoma to the next airport and off again, prints the readout lines expected (in a
# pilot's units, as panelhost/flight_readout.h writes them).
# Usage: check_loaded_demo.sh quorin.gau [EMULATOR] loaded_demo   (EMULATOR: what runs the 32-bit
# loaded demo, the i386 tree's CMAKE_CROSSCOMPILING_EMULATOR; none where the kernel runs it)
# Reads: the two programs. Writes: the demo's lines when a check fails.
set -euo pipefail
gauge=$1
shift
out=$("$@" "$gauge" at 47.449 -122.309 heading 340 refresh click power refresh \
    click fwd10 21 click fwd1 4 refresh click fwd1 refresh click power refresh)
status=0
expect() {
    grep -qE -- "$2" <<<"$out" || { echo "check_loaded_demo: $1: no line matching '$2'"; status=1; }
}
expect "the aircraft in degrees" '^\[1\] at 47.449 -122.309 +aircraft 47\.4490 N 122\.3090 W, heading 0$'
expect "its heading" '^\[2\] heading 340 +aircraft 47\.4490 N 122\.3090 W, heading 340$'
expect "switched off, every element hidden" '^\[3\] refresh +screen dark \(switched off\)$'
expect "switched on, the first airport" '^\[5\] refresh +Campbell River +WP 1 +190 NM +343  NORAM NW, CANADA$'
expect "at Seattle-Tacoma" '^\[8\] refresh +Seattle-Tacoma +WP 215 +0\.0 NM +284  NORAM NW, WASHINGTON$'
expect "one airport on" '^\[10\] refresh +Sekiu +WP 216 +94 NM +322  NORAM NW, WASHINGTON$'
expect "switched off again" '^\[12\] refresh +screen dark \(switched off\)$'
expect "unloaded" '^\[13\] unload: killed, shut down and freed$'
[ "$status" -eq 0 ] || { echo "$out"; exit 1; }
echo "check_loaded_demo: the flight's readouts are as expected"
