#!/usr/bin/env bash
# The panel host against broken gauges and awkward input: each case runs one session under Wine
# and checks its exit code and what it says (stderr for errors, stdout for sessions that pass).
# Usage: run_broken_gauge_tests.sh panelhost.exe broken_gauge.gau quorin.gau
# CASES, an extended regex, runs only the cases whose names it matches.
# Reads: the three programs. Writes: a temporary folder, kept and named when a case fails; a line
# a case and a closing "N passed, N failed".
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/panelhost-broken.XXXXXX")
mkdir -p "$work/program" "$work/elsewhere"
cp "$1" "$work/program/panelhost.exe"
cp "$2" "$work/program/broken.gau"
cp "$3" "$work/program/quorin.gau"
cp "$3" "$work/elsewhere/quorin.gau"
printf 'not a library\n' >"$work/program/notagauge.gau"
printf '\xEF\xBB\xBFrefresh\n' >"$work/program/bom-script.txt"

# Under qemu-user (a kernel that refuses 32-bit programs), Wine cannot tell a fault's kind or the
# address it touched, and its process crashes as it ends after one: there the fault cases check
# only that the message names the routine and the step, and take a crash as their end.
emulated=0
bash "$root/tools/setup.sh" --runs-i386-natively || emulated=1

# One Wine server for the whole series; its services write to the cases' files, not to CTest.
export WINE_RUN_KEEP_SERVER=1
trap '"$root/tools/wine-run.sh" --stop' EXIT
passed=0 failed=0

# case NAME EXIT PATTERN MODE [ARGUMENT...]: runs panelhost.exe from program/ with BROKEN_GAUGE=MODE;
# PATTERN (extended regex) must match its stderr, or its stdout when EXIT is 0.
case_() {
    local name=$1 exit=$2 pattern=$3 mode=$4
    shift 4
    [[ "$name" =~ ${CASES:-.} ]] || return 0
    local out="$work/$name.out" err="$work/$name.err" status=0
    (cd "$work/program" && BROKEN_GAUGE=$mode BROKEN_SLOT=${BROKEN_SLOT:-0} \
        "$root/tools/wine-run.sh" ./panelhost.exe "$@" >"$out" 2>"$err" </dev/null) || status=$?
    local said=$err
    [ "$exit" -eq 0 ] && said=$out
    if { [ "$status" -eq "$exit" ] || { [ -n "${CRASH_ENDS:-}" ] && [ "$status" -ge 128 ]; }; } &&
        grep -Eq -- "$pattern" "$said"; then
        echo "ok: $name (exit $status)"
        passed=$((passed + 1))
    else
        echo "FAILED: $name: exit $status (expected $exit), looked for /$pattern/ in:"
        sed 's/^/    /' "$said" | grep -v "qemu: uncaught target signal" | tail -n 8
        failed=$((failed + 1))
    fi
}

# fault_case NAME EXIT PATTERN ROUTINE-PATTERN MODE [ARGUMENT...]: a case whose gauge faults;
# emulated, only ROUTINE-PATTERN is looked for and the process's death by a signal is taken as its end.
fault_case() {
    local name=$1 exit=$2 pattern=$3 routine=$4
    shift 4
    if [ "$emulated" = 1 ]; then CRASH_ENDS=1 case_ "$name" "$exit" "$routine" "$@"; else case_ "$name" "$exit" "$pattern" "$@"; fi
}

case_ behaves 0 '"BROKEN"' none broken.gau refresh click 5,5 refresh
fault_case fault-in-install 6 "access violation at address 0x[0-9A-F]{8} in the gauge's install routine, step 0.*writing 0x00000000" \
    "in the gauge's install routine, step 0" fault-in-install broken.gau
fault_case fault-in-callback 6 "access violation .* in the callback of element 1, step 1, refresh" \
    "in the callback of element 1, step 1, refresh" fault-in-callback broken.gau refresh
fault_case fault-in-mouse-routine 6 "access violation .* in the mouse routine of the hot spot at 0,0, step 1, click 5,5" \
    "in the mouse routine of the hot spot at 0,0, step 1, click 5,5" fault-in-mouse broken.gau click 5,5
for slot in 30 100 5000 -2; do
    BROKEN_SLOT=$slot fault_case "slot-${slot/-/minus-}" 4 "unexpected call of host service slot $slot," \
        "(slot $slot|illegal instruction .*).*.the gauge's install routine, step 0" call-slot broken.gau
done
case_ kill-inside-callback 4 "slot 31 called from inside the callback of element 1; this host takes no such re-entrant call" kill-in-callback broken.gau refresh
case_ update-inside-callback 4 "slot 27 called from inside the callback of element 1" update-in-callback broken.gau refresh
case_ write-before-buffer 4 "the text buffer of element 1 \(8 characters and a terminator\) was written as far as 1 byte before its start" write-before broken.gau refresh
case_ write-after-buffer 4 "was written as far as 9 bytes past its terminator" write-after broken.gau refresh
case_ overrun-of-300 4 "was written as far as 256 bytes past its terminator" overrun broken.gau refresh
case_ mouse-map-without-end 4 "the mouse map has no end record inside the gauge's image" no-end-record broken.gau
case_ routine-never-returns 7 "the callback of element 1 has not returned after 2 seconds, step 1, refresh" hang broken.gau --watchdog 2 refresh
# A bare name is the file in the current folder, not the one of that name beside the program.
if [[ bare-name =~ ${CASES:-.} ]]; then
    mv "$work/program/quorin.gau" "$work/program/quorin-real.gau"
    cp "$work/program/broken.gau" "$work/program/quorin.gau"
    (cd "$work/elsewhere" && BROKEN_GAUGE=none "$root/tools/wine-run.sh" ../program/panelhost.exe quorin.gau refresh \
        >"$work/bare-name.out" 2>"$work/bare-name.err" </dev/null)
    mv "$work/program/quorin-real.gau" "$work/program/quorin.gau"
    if grep -q '"Campbell River"' "$work/bare-name.out"; then
        echo "ok: bare-name"; passed=$((passed + 1))
    else
        echo "FAILED: bare-name: quorin.gau from another folder loaded another file:"; tail -n 8 "$work/bare-name.out"
        failed=$((failed + 1))
    fi
fi
case_ not-a-library 3 "cannot load '.*notagauge.gau' as a 32-bit Windows library \(error [0-9]+[^%]*\)" none notagauge.gau
case_ script-with-byte-order-mark 0 "\[1\] refresh" none quorin.gau --script bom-script.txt
case_ tiny-heading 0 "variable 0x56 = 0" none quorin.gau heading 1e-400
case_ snapshot-named-png 0 "wrote x.png and x-4x.png" none quorin.gau snapshot x.png
if [[ snapshot-named-png =~ ${CASES:-.} ]] && [ -e "$work/program/x.png.png" ]; then
    echo "FAILED: snapshot-named-png also wrote x.png.png"; failed=$((failed + 1))
fi
DISPLAY='' WAYLAND_DISPLAY='' case_ window-without-display 8 "cannot open the panel window: no display is available" \
    none quorin.gau --window
case_ snapshot-into-no-folder 5 "cannot write the snapshot 'no/such/folder/x': opening '.*' for writing failed: .* \(HRESULT 0x[0-9A-F]{8}\)" none quorin.gau snapshot no/such/folder/x

echo "$passed passed, $failed failed"
if [ "$failed" -ne 0 ]; then
    trap - EXIT
    "$root/tools/wine-run.sh" --stop
    echo "the sessions' output is kept in $work" >&2
    exit 1
fi
rm -rf "$work"
