#!/usr/bin/env bash
# Runs the cross build's tests (make test), or only its Windows tier (--windows-only, make
# test-windows), or only those whose names a CTest -R expression TESTS matches, with the Windows
# tier (CTest label windows) where this machine can judge it:
# - the kernel runs 32-bit programs: under Wine here;
# - it refuses them: in a qemu-system guest with a real kernel (tools/guest/run-windows-tier.sh),
#   the other tests here; QUORIN_WINDOWS_TIER=qemu-user runs the tier here through qemu-user
#   instead (as make demo and make window do: registered in Wine's own user namespace where the
#   kernel allows, see tools/setup.sh --emulate-i386), where exit codes are lost and two cases are
#   skipped;
# - 32-bit programs do not run at all, not even through qemu-user: the tier is left out.
# With --exact-exit-codes the tier runs only where its exit codes are exact (here natively, or in
# the guest); where it would run through qemu-user or be left out, the run ends with status 77
# (skipped), as a check that needs those exit codes cannot be judged.
# Every CTest run, here or in the guest, fails when it runs nothing or fewer tests than the build
# lists for it (tools/ctest-counted.sh).
# Reads: BUILD (the cross build). Writes: what the tests write; BUILD/guest-tier/ (the guest's).
# Usage: run-cross-tests.sh BUILD [--windows-only] [--exact-exit-codes] [TESTS]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
shift
only=()
exact=0
tests=.
for argument in "$@"; do
    case "$argument" in
    --windows-only) only=(-L windows) ;;
    --exact-exit-codes) exact=1 ;;
    *) tests=$argument ;;
    esac
done
status=0
if bash "$here/setup.sh" --runs-i386-natively; then
    bash "$here/ctest-counted.sh" "$build" "${only[@]}" -R "$tests" || status=1
elif [ "${QUORIN_WINDOWS_TIER:-guest}" = guest ]; then
    echo "make test: this kernel refuses 32-bit programs; the Windows tier runs in a qemu-system guest" \
         "(QUORIN_WINDOWS_TIER=qemu-user runs it through qemu-user here instead)"
    [ ${#only[@]} -gt 0 ] || bash "$here/ctest-counted.sh" "$build" -LE windows -R "$tests" || status=1
    bash "$here/guest/run-windows-tier.sh" "$build" windows "$tests" || status=1
elif [ "$exact" = 1 ] && [ "$QUORIN_WINDOWS_TIER" = qemu-user ]; then
    echo "run-cross-tests: QUORIN_WINDOWS_TIER is '$QUORIN_WINDOWS_TIER', where the Windows tier's exit codes are not exact; skipped"
    status=77
elif [ "$QUORIN_WINDOWS_TIER" = qemu-user ] && bash "$here/setup.sh" --emulate-i386; then
    bash "$here/ctest-counted.sh" "$build" "${only[@]}" -R "$tests" || status=1
elif [ "$QUORIN_WINDOWS_TIER" = qemu-user ]; then
    echo "make test: this machine cannot run 32-bit programs, not even through qemu-user (neither a user namespace's own binfmt_misc nor the machine's took it; tools/setup.sh --emulate-i386 says why); the Windows tier (label windows) is left out"
    [ ${#only[@]} -gt 0 ] || bash "$here/ctest-counted.sh" "$build" -LE windows -R "$tests" || status=1
else
    echo "make test: QUORIN_WINDOWS_TIER is '$QUORIN_WINDOWS_TIER'; it takes guest (where unset) or qemu-user" >&2
    status=2
fi
exit "$status"
