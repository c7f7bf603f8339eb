#!/usr/bin/env bash
# Runs the Windows tier (CTest label windows of the cross build) inside a qemu-system guest with a
# real kernel, for machines whose kernel refuses 32-bit programs: there Wine runs on the guest's
# kernel and every case is judged as where Wine runs natively (under qemu-user exit codes are lost
# and two cases cannot run). Makes the guest first if this machine has none (tools/setup.sh
# --guest-image). The guest has no network; it runs within GUEST_TIER_SECONDS (1200).
# Reads: BUILD (the cross build: its programs, CTest files and CMakeCache.txt, which names the
# source tree), the source tree, the cached guest image and 32-bit probe.
# Writes: BUILD/guest-tier/ (job/, what is passed in; out/, what comes back: ctest.log,
# LastTest.log, status, kept/ with the temporary folders of tests that failed; console.log, the
# guest's console). Progress lines (the guest's console, "guest: ..." and CTest's) on stdout, and
# how many tests ran in the guest of those the build lists here (tools/ctest-counted.sh): a copy
# that left some of CTest's files out fails the tier.
# LABEL (windows) and TESTS (a CTest -R expression, all unless given) choose the tests; CASES is
# passed on to the broken-gauge table, as when it runs here.
# Usage: run-windows-tier.sh BUILD [LABEL [TESTS]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
label=${2:-windows}
tests=${3:-.}
limit=${GUEST_TIER_SECONDS:-1200}
source_tree=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
[ -d "$source_tree" ] || { echo "guest tier: $build/CMakeCache.txt names no source tree" >&2; exit 1; }
started=$SECONDS

image=$(bash "$source_tree/tools/setup.sh" --guest-image | tail -n 1)
[ -f "$image/image.ext4" ] || { echo "guest tier: no guest image ($image)" >&2; exit 1; }

work="$build/guest-tier"
rm -rf "$work"
mkdir -p "$work/job" "$work/out"
# The host's 32-bit probe, which the guest has no compiler to build (its answer here does not matter).
probe=$(bash "$source_tree/tools/setup.sh" --i386-probe) && cp "$probe" "$work/job/" ||
    { echo "guest tier: the 32-bit probe could not be built (tools/setup.sh --i386-probe)" >&2; exit 1; }
cp "$here/windows-tier-job.sh" "$work/job/job.sh"
# Other build trees inside the two folders (make's native, i386 and sanitize builds, the
# planted-fault table's scratch trees) are not copied into the guest: each top folder holding
# a CMakeCache.txt of its own.
other_trees() {
    find "$1" -mindepth 2 -maxdepth 4 -name CMakeCache.txt -printf '%P\n' 2>/dev/null | cut -d/ -f1 | sort -u
}
{
    printf 'SOURCE=%q\nBUILD=%q\nLABEL=%q\nTESTS=%q\nCASES=%q\n' "$source_tree" "$build" "$label" "$tests" "${CASES:-.}"
    printf 'SOURCE_SKIP=(%s)\nBUILD_SKIP=(%s)\n' "$(other_trees "$source_tree" | xargs -r printf '%q ')" \
        "$(other_trees "$build" | xargs -r printf '%q ')"
} >"$work/job/settings"

echo "guest tier: booting the guest ($image, $(nproc) processors here; within $limit s, GUEST_TIER_SECONDS sets it)"
status=0
bash "$here/boot.sh" "$image" "$work/job" "$work/out" "$limit" "source=$source_tree" "build=$build" |
    tee "$work/console.log" | grep --line-buffered -v '^\s*$' || status=$?
# As many tests ran in the guest as this side's build lists for the tier.
counted_status=0
counted=$(bash "$source_tree/tools/ctest-counted.sh" --ran "$work/out/ctest.log" "$build" -L "$label" -R "$tests") ||
    counted_status=$?
echo "guest tier: ${counted#ctest: }"
[ "$counted_status" -eq 0 ] || [ "$status" -ne 0 ] || status=1
# The broken-gauge table, where it ran: its closing line, and no case skipped (in the guest every
# case runs, judged by its exit code).
log="$work/out/LastTest.log"
if [ -f "$log" ] && grep -q 'panelhost_broken_gauges' "$log"; then
    closing=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$log" | tail -n 1)
    echo "guest tier: the broken-gauge table: $closing"
    if grep -E '^skipped: ' "$log" || [[ $closing == *emulated* ]]; then
        echo "guest tier: FAILED: the broken-gauge table ran as where Wine is emulated, or skipped cases, in the guest"
        [ "$status" -ne 0 ] || status=1
    fi
fi
case $status in
0) echo "guest tier: passed in $((SECONDS - started)) s" ;;
124) echo "guest tier: FAILED: the guest did not end within $limit seconds (GUEST_TIER_SECONDS sets the limit); its console is in $work/console.log" ;;
125) echo "guest tier: FAILED: the guest ended without the tier's status; its console is in $work/console.log" ;;
*) echo "guest tier: FAILED (status $status) in $((SECONDS - started)) s; CTest's output is in $work/out/ctest.log," \
        "the failed tests' folders in $work/out/kept/" ;;
esac
[ "$status" -eq 0 ] || echo "guest tier: to run the tier emulated through qemu-user instead: QUORIN_WINDOWS_TIER=qemu-user" >&2
exit "$status"
