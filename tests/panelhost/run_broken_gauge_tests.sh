#!/usr/bin/env bash
# The panel host against broken gauges and awkward input: each case runs one session under Wine
# and checks its exit code and what it says (stderr for errors, stdout for sessions that pass).
# Usage: run_broken_gauge_tests.sh panelhost.exe broken_gauge.gau quorin.gau
# CASES, an extended regex, runs only the cases whose names it matches. Cases run side by side,
# JOBS at a time (the processors unless set), each within CASE_SECONDS (120, or 300 where Wine
# is emulated), and the time it waits out by design (WAITS: the default watchdog's 20 seconds),
# or failed as one that did not end.
# Reads: the three programs. Writes: a temporary folder, kept and named when a case fails; a line
# a case and a closing line: how many passed and failed, how many were judged by exit code and
# message and how many by message only (emulated fault and hang cases), and which were skipped,
# so that a run where Wine runs natively can be told from one where it is emulated.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/panelhost-broken.XXXXXX")
mkdir -p "$work/program" "$work/elsewhere" "$work/results"
cp "$1" "$work/program/panelhost.exe"
cp "$2" "$work/program/broken.gau"
cp "$3" "$work/program/quorin.gau"
cp "$3" "$work/elsewhere/quorin.gau"
printf 'not a library\n' >"$work/program/notagauge.gau"
printf '\xEF\xBB\xBFrefresh\n' >"$work/program/bom-script.txt"

# Under qemu-user (a kernel that refuses 32-bit programs), Wine cannot tell a fault's kind or the
# address it touched, and a process it ends while another thread of it is stuck (after a fault,
# or from the watchdog while the gauge holds the loader lock) may crash as it ends, its exit code
# lost: there those cases check the message (for a fault, only that it names the routine and the
# step) and take any failing end as theirs.
emulated=0
bash "$root/tools/setup.sh" --runs-i386-natively || emulated=1
jobs=${JOBS:-$(nproc)}
limit=${CASE_SECONDS:-$([ "$emulated" = 1 ] && echo 300 || echo 120)}

# One Wine server for the whole series, started before the cases so that they share it; its
# services write to the cases' files, not to CTest.
export WINE_RUN_KEEP_SERVER=1
trap '"$root/tools/wine-run.sh" --stop' EXIT
"$root/tools/wine-run.sh" --start

# judge NAME STATUS SECONDS EXIT PATTERN FILE: one line in results/NAME, "ok: ..." or "FAILED: ...";
# limit is the case's.
judge() {
    local name=$1 status=$2 seconds=$3 exit=$4 pattern=$5 said=$6
    if { [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; } && [ "$seconds" -ge "$limit" ]; then
        echo "FAILED: $name: did not end within $limit seconds (the session was killed)"
    elif { [ "$status" -eq "$exit" ] || { [ -n "${CRASH_ENDS:-}" ] && [ "$status" -ne 0 ]; }; } &&
        grep -Eq -- "$pattern" "$said"; then
        if [ -n "${CRASH_ENDS:-}" ]; then echo "ok: $name (exit $status; judged by its message only)"; else echo "ok: $name (exit $status)"; fi
    else
        echo "FAILED: $name: exit $status (expected $exit), looked for /$pattern/ in:"
        sed 's/^/    /' "$said" | grep -v "qemu: uncaught target signal" | tail -n 8
    fi
}

# run_case NAME EXIT PATTERN FOLDER MODE ARGUMENT...: panelhost.exe from program/, run in FOLDER
# with BROKEN_GAUGE=MODE, within the time limit and WAITS; PATTERN (extended regex) must match its
# stderr, or its stdout when EXIT is 0.
run_case() {
    local name=$1 exit=$2 pattern=$3 folder=$4 mode=$5 limit=$((limit + ${WAITS:-0}))
    shift 5
    local out="$work/$name.out" err="$work/$name.err" status started=$SECONDS again=
    for try in 1 2; do
        status=0
        (cd "$folder" && BROKEN_GAUGE=$mode BROKEN_SLOT=${BROKEN_SLOT:-0} \
            timeout --kill-after=10 "$limit" "$root/tools/wine-run.sh" "$@" >"$out" 2>"$err" </dev/null) || status=$?
        # Under emulation a faulting process now and then dies in Wine before the host has said
        # anything (a segfault of qemu's, no panelhost: line): such a case is run once more, and says so.
        [ -n "${CRASH_ENDS:-}" ] && [ "$try" = 1 ] && [ "$status" -ne 0 ] && [ "$status" -ne 124 ] && [ "$status" -ne 137 ] &&
            ! grep -q "panelhost:" "$err" || break
        again="; its first run died under emulation before the host said anything"
    done
    local said=$err
    [ "$exit" -eq 0 ] && said=$out
    judge "$name" "$status" $((SECONDS - started)) "$exit" "$pattern" "$said" | sed "1s/)\$/$again)/" >"$work/results/$name"
}

# start NAME EXIT PATTERN FOLDER MODE ARGUMENT...: run_case in the background, once fewer than
# JOBS run.
started=()
start() {
    [[ "$1" =~ ${CASES:-.} ]] || return 0
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    started+=("$1")
    run_case "$@" &
}

# case_ NAME EXIT PATTERN MODE [ARGUMENT...]: panelhost.exe run in program/.
case_() {
    local name=$1 exit=$2 pattern=$3 mode=$4
    shift 4
    start "$name" "$exit" "$pattern" "$work/program" "$mode" ./panelhost.exe "$@"
}

# fault_case NAME EXIT PATTERN ROUTINE-PATTERN MODE [ARGUMENT...]: a case whose gauge faults, or
# whose process the watchdog ends while the gauge's thread is stuck; emulated, only ROUTINE-PATTERN
# is looked for, and any failing end is taken as its end.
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
# The system's code the host ends in must find the direction flag clear, whatever the gauge left.
# Not emulated: qemu-user calls a signal handler with the flag as the program left it (a kernel clears
# it), so Wine's own handling of the fault fails before the host's filter runs.
[ "$emulated" = 1 ] ||
    case_ fault-with-direction-flag-set 6 "access violation .* in the callback of element 1, step 1, refresh" \
        fault-backwards broken.gau refresh
# Two threads that fault at once: one report, one end. Not emulated: under qemu-user two guest
# threads that fault at the same moment mostly end the process before Wine hands either fault to
# the host (no message, exit 1, 29 or 139).
[ "$emulated" = 1 ] ||
    case_ fault-in-two-threads 6 "access violation .* in the callback of element 1, step 1, refresh" \
        fault-in-two-threads broken.gau refresh
fault_case fault-in-mouse-routine 6 "access violation .* in the mouse routine of the hot spot at 0,0, step 1, click 5,5" \
    "in the mouse routine of the hot spot at 0,0, step 1, click 5,5" fault-in-mouse broken.gau click 5,5
for slot in 30 100 5000 -2; do
    BROKEN_SLOT=$slot fault_case "slot-${slot/-/minus-}" 4 "unexpected call of host service slot $slot," \
        "(slot $slot|illegal instruction .*).*.the gauge's install routine, step 0" call-slot broken.gau
done
case_ kill-inside-callback 4 "slot 31 called from inside the callback of element 1; this host takes no such re-entrant call" kill-in-callback broken.gau refresh
case_ update-inside-callback 4 "slot 27 called from inside the callback of element 1" update-in-callback broken.gau refresh
# A thread of the gauge's own that calls a service: reported at its first call, before the host's
# bookkeeping (the frames the x87 check and the watchdog read) is touched. The process is ended
# from that thread while the session's waits in the callback: emulated, its exit code may be lost.
service_message="host service slot 40 called from thread [0-9]+, not the session's: this host takes calls only from the thread that called the gauge"
fault_case service-from-other-thread 4 "$service_message" "$service_message" service-from-thread broken.gau refresh refresh refresh
case_ write-before-buffer 4 "the text buffer of element 1 \(8 characters and a terminator\) was written as far as 1 byte before its start" write-before broken.gau refresh
case_ write-after-buffer 4 "text buffer overrun after the callback of element 1, step 1, refresh: .* was written as far as 9 bytes past its terminator" write-after broken.gau refresh
case_ write-300-after-buffer 4 "was written as far as 300 bytes past its terminator" write-300-after broken.gau refresh
case_ overrun-of-300 4 "was written as far as 299 bytes past its terminator" overrun broken.gau refresh
fault_case write-beyond-the-page 4 "text buffer overrun in the callback of element 1, step 1, refresh: the text buffer of element 1 \(8 characters and a terminator\) was written 5000 bytes past its terminator, in the inaccessible page" \
    "in the callback of element 1, step 1, refresh" write-beyond-page broken.gau refresh
# A fault in the host's own code (its hit test, in a mouse map the gauge made inaccessible) while
# no gauge routine runs is the host's, not the gauge's.
fault_case host-fault 9 "access violation at address 0x[0-9A-F]{8} in the panel host itself, while no gauge routine ran, step 2, click 5,5 \(reading 0x[0-9A-F]{8}\); a fault of the host's own" \
    "in the panel host itself, while no gauge routine ran, step 2, click 5,5" map-hidden broken.gau refresh click 5,5
# The host keeps its exception filter: one the gauge put in place would end a later fault without a word.
case_ filter-replaced 4 "the callback of element 1, step 1, refresh: it put an unhandled-exception filter of its own in place of the panel host's \(the host put its own back" \
    own-filter broken.gau refresh refresh
case_ mouse-map-without-end 4 "the mouse map has no end record inside the gauge's image" no-end-record broken.gau
hung_message="the callback of element 1 has not returned after 2 seconds, step 1, refresh"
fault_case routine-never-returns 7 "$hung_message" "$hung_message" hang broken.gau --watchdog 2 refresh
# The watchdog as make demo and make window run it, without --watchdog: on, 20 seconds
# (panelhost/README.md), waited out.
default_hung="the callback of element 1 has not returned after 20 seconds, step 1, refresh"
WAITS=20 fault_case routine-never-returns-by-default 7 "$default_hung" "$default_hung" hang broken.gau refresh
fault_case routine-fetching-forever 7 "$hung_message" "$hung_message" fetch-forever broken.gau --watchdog 2 refresh
# The watchdog counts a routine's own time only: an update routine whose refresh runs past it,
# most of that inside a host service (slot 27, which calls the text callback), is not ended,
# though its own time comes last, after the watchdog's three seconds. Its text shows how long the
# update routine ran: four seconds or more.
case_ refresh-longer-than-the-watchdog 0 '"([4-9]|[1-9][0-9])[0-9]{3} ms"' slow-refresh broken.gau --watchdog 3 refresh
case_ control-word-changed 4 "the callback of element 1, step 1, refresh: the x87 control word was 0x[0-9A-F]{4} when it was called and 0x0000 when it returned" \
    control-word broken.gau refresh
case_ register-stack-left 4 "the callback of element 1, step 1, refresh: the x87 register stack held 0 values when it was called and 1 when it returned" \
    stack-left broken.gau refresh
case_ element-tree-changed 4 "the element tree changed after the callback of element 1, step 1, refresh: the child list of element 0 was replaced" \
    swap-children broken.gau refresh
case_ detach-hangs-after-a-failure 4 "slot 27 called from inside the callback of element 1" update-in-callback+detach-hangs broken.gau refresh
detach_message="the library's detach routine has not returned after 2 seconds, step 2, unload"
fault_case detach-hangs-at-unload 7 "$detach_message" "$detach_message" detach-hangs broken.gau --watchdog 2 refresh
# A bare name is the file in the current folder, not the one of that name beside the program.
mkdir -p "$work/bare/program" "$work/bare/elsewhere"
cp "$work/program/panelhost.exe" "$work/bare/program/"
cp "$work/program/broken.gau" "$work/bare/program/quorin.gau"
cp "$work/program/quorin.gau" "$work/bare/elsewhere/quorin.gau"
start bare-name 0 '"Campbell River"' "$work/bare/elsewhere" none ../program/panelhost.exe quorin.gau refresh
# The library's entry routine, as LoadLibraryA and FreeLibrary call it: its faults and its refusal
# are named, not a generic load error.
fault_case fault-in-attach 6 "access violation at address 0x[0-9A-F]{8} in the library's entry routine, step 0, load broken.gau \(writing 0x00000000\)" \
    "in the library's entry routine, step 0, load broken.gau" fault-in-attach broken.gau
fault_case fault-in-detach 6 "access violation at address 0x[0-9A-F]{8} in the library's detach routine, step 2, unload \(writing 0x00000000\)" \
    "in the library's detach routine, step 2, unload" fault-in-detach broken.gau refresh
case_ attach-refused 3 "the library's entry routine refused to attach '.*broken.gau' \(it returned FALSE\), step 0, load: LoadLibraryA failed \(error 1114" \
    attach-refuses broken.gau
case_ not-a-library 3 "cannot load '.*notagauge.gau' as a 32-bit Windows library \(error [1-9][0-9]*[^%]*\)" none notagauge.gau
case_ script-with-byte-order-mark 0 "\[1\] refresh" none quorin.gau --script bom-script.txt
case_ tiny-heading 0 "variable 0x56 = 0" none quorin.gau heading 1e-400
case_ snapshot-named-png 0 "wrote x.png and x-4x.png" none quorin.gau snapshot x.png
DISPLAY='' WAYLAND_DISPLAY='' case_ window-without-display 8 "cannot open the panel window: no display is available" \
    none quorin.gau --window
case_ snapshot-into-no-folder 5 "cannot write the snapshot 'no/such/folder/x': opening '.*' for writing failed: .* \(HRESULT 0x[0-9A-F]{8}\)" none quorin.gau snapshot no/such/folder/x
wait

passed=0 failed=0 by_message=() skipped=()
for name in "${started[@]}"; do
    cat "$work/results/$name"
    if grep -q '^ok: ' "$work/results/$name"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
    if grep -q 'judged by its message only' "$work/results/$name"; then by_message+=("$name"); fi
done
for name in fault-with-direction-flag-set fault-in-two-threads; do
    if [ "$emulated" = 1 ] && [[ $name =~ ${CASES:-.} ]]; then
        echo "skipped: $name (runs where Wine runs natively)"
        skipped+=("$name")
    fi
done
if [ "$emulated" = 0 ] && [[ fault-in-two-threads =~ ${CASES:-.} ]] &&
    [ "$(grep -c "panelhost: error:" "$work/fault-in-two-threads.err")" -ne 1 ]; then
    echo "FAILED: fault-in-two-threads did not report exactly once:"; sed 's/^/    /' "$work/fault-in-two-threads.err"
    failed=$((failed + 1))
fi
if [[ snapshot-named-png =~ ${CASES:-.} ]] && [ -e "$work/program/x.png.png" ]; then
    echo "FAILED: snapshot-named-png also wrote x.png.png"; failed=$((failed + 1))
fi

# The closing line: what this run checked, and what emulation left unchecked.
by_exit=$((passed - ${#by_message[@]}))
if [ "$emulated" = 1 ]; then wine_is="Wine emulated through qemu-user"; else wine_is="Wine native"; fi
summary="$passed passed, $failed failed ($wine_is): $by_exit judged by exit code and message, ${#by_message[@]} by message only"
[ ${#by_message[@]} -eq 0 ] || summary+=" (${by_message[*]}: their exit codes unchecked)"
if [ ${#skipped[@]} -eq 0 ]; then summary+=", none skipped"; else summary+=", ${#skipped[@]} skipped (${skipped[*]})"; fi
echo "$summary"
if [ "$failed" -ne 0 ]; then
    trap - EXIT
    "$root/tools/wine-run.sh" --stop
    echo "the sessions' output is kept in $work" >&2
    exit 1
fi
rm -rf "$work"
