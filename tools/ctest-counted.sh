#!/usr/bin/env bash
# CTest over one build folder, judged by how many tests ran as well as by how they ended: a run
# that runs nothing fails (--no-tests=error), and so does one that runs fewer tests than the folder
# lists for the same selection (ctest -N), a test left out being a failure, not a pass.
# With --ran LOG the tests ran elsewhere, over a copy of the folder (the Windows tier in the
# qemu-system guest): LOG is that CTest's output, and what it says ran is compared with what this
# folder lists, so that a copy without some of CTest's files fails here.
# Reads: BUILD's CTest files; LOG. Writes: CTest's output on stdout (and what the tests write);
# a closing line: how many ran of how many listed.
# Usage: ctest-counted.sh BUILD [SELECTION...]            (SELECTION: CTest's -L, -LE, -R, -E ...)
#        ctest-counted.sh --ran LOG BUILD [SELECTION...]
set -uo pipefail
ran_log= there=
if [ "${1:-}" = --ran ]; then
    ran_log=$2 there=" (CTest's output $2)"
    shift 2
fi
build=${1:?usage: ctest-counted.sh [--ran LOG] BUILD [SELECTION...]}
shift
selection=("$@")
status=0
if [ -z "$ran_log" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    ran_log=$work/ctest.log
    ctest --test-dir "$build" --output-on-failure --no-tests=error "${selection[@]}" 2>&1 | tee "$ran_log"
    status=${PIPESTATUS[0]}
fi

# CTest's summary counts every test it ran, fixtures' set-ups and skipped tests included, as -N does.
listed=$(ctest -N --test-dir "$build" "${selection[@]}" | sed -n 's/^Total Tests: //p')
ran=$( (grep -oE 'tests? failed out of [0-9]+' "$ran_log" 2>/dev/null || true) | tail -n 1 | grep -oE '[0-9]+$')
what="$build${selection[*]:+ (${selection[*]})}"
if [ -z "$listed" ]; then
    echo "ctest: FAILED: ctest -N lists nothing readable for $what"
    exit 1
elif [ -z "$ran" ]; then
    echo "ctest: FAILED: no test ran$there (no summary of a run) where $what lists $listed"
    exit 1
elif [ "$ran" -ne "$listed" ]; then
    echo "ctest: FAILED: $ran tests ran$there where $what lists $listed"
    exit 1
fi
echo "ctest: $ran tests ran$there, all that $what lists"
exit "$status"
