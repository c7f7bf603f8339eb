#!/bin/bash
# The Windows tier inside the guest (tools/guest/run-windows-tier.sh passes it in as job.sh):
# copies the source tree and the cross build from their shares to the guest's own disk at the
# same absolute paths (CTest's files name them; a program run from a 9p share crashes at its
# entry), and runs CTest's label there, Wine running on the guest's kernel.
# Reads: /mnt/quorin/job/settings (SOURCE, BUILD, LABEL, TESTS: CTest's -R, CASES: the
# broken-gauge table's, SOURCE_SKIP and BUILD_SKIP: folders of other build trees not copied), /mnt/quorin/job/i386-probe-* (the host's
# 32-bit probe, which tools/setup.sh would otherwise build with a compiler the guest lacks), the
# shares source and build. Writes: the copies on the guest's disk (gone with the snapshot);
# /mnt/quorin/out/ctest.log (CTest's output, also on the console), /mnt/quorin/out/LastTest.log,
# and the tests' kept temporary folders to /mnt/quorin/out/kept/.
set -uo pipefail
# shellcheck disable=SC1091
. /mnt/quorin/job/settings
out=/mnt/quorin/out
started=$SECONDS

mkdir -p "$SOURCE" "$BUILD"
# The source tree without its history, build folders and installed node modules; the cross
# build without its objects, Wine prefix, results and the other build trees inside it.
skip=()
for folder in "${SOURCE_SKIP[@]}"; do skip+=("--exclude=./$folder"); done
tar -C /mnt/quorin/source --exclude=./.git --exclude=./build --exclude="./${BUILD#"$SOURCE"/}" \
    --exclude=./tools/airports/node_modules "${skip[@]}" -cf - . | tar -C "$SOURCE" -xf - || exit 1
skip=()
for folder in "${BUILD_SKIP[@]}"; do skip+=("--exclude=./$folder"); done
# make test builds its other trees beside this tier, so a tree configured after the folders to
# leave out were listed (build/i386) and make test's logs (tiers/) change while they are read:
# tar's word for that (status 1, "file changed as we read it") is not a failed copy; the cross
# build itself is finished.
tar -C /mnt/quorin/build --exclude='./wineprefix*' --exclude='*.obj' --exclude='*.a' --exclude=./Testing \
    --exclude=./demo-frames --exclude=./guest-tier --exclude=./planted-faults --exclude=./tiers "${skip[@]}" \
    --warning=no-file-changed -cf - . | tar -C "$BUILD" -xf -
copied=("${PIPESTATUS[@]}")
[ "${copied[0]}" -le 1 ] && [ "${copied[1]}" -eq 0 ] || exit 1
echo "guest: copied the source tree and the cross build in $((SECONDS - started)) s"

# Wine's prefix as the image keeps it; the probe that tells how 32-bit programs run.
export QUORIN_WINE_CACHE=/var/cache/quorin QUORIN_CACHE=/var/cache/quorin-probe
mkdir -p "$QUORIN_CACHE"
cp /mnt/quorin/job/i386-probe-* "$QUORIN_CACHE/" 2>/dev/null
if ! bash "$SOURCE/tools/setup.sh" --runs-i386-natively; then
    echo "guest: this guest's kernel is not seen to run 32-bit programs itself (tools/setup.sh --runs-i386-natively);" \
         "the tier would be judged as emulated, so it is not run"
    exit 1
fi

status=0
export CASES
ctest --test-dir "$BUILD" --output-on-failure --no-tests=error -L "$LABEL" -R "$TESTS" 2>&1 | tee "$out/ctest.log" || status=$?
cp "$BUILD/Testing/Temporary/LastTest.log" "$out/" 2>/dev/null
kept=$(ls -d /tmp/panelhost-* 2>/dev/null)
if [ -n "$kept" ]; then
    mkdir -p "$out/kept"
    cp -a $kept "$out/kept/"
fi
exit "$status"
