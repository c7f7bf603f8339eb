#!/usr/bin/env bash
# A build folder whose configure failed (CMake left its cache but wrote no Makefile, as when the
# cross compiler was not yet installed) is configured again by the next make, for each of the
# four build folders; and configuring waits for set-up, also under make -j (set-up is an
# order-only prerequisite of each configure). Reads: the Makefile (make -n runs nothing). Writes: a temporary folder.
# Usage: check_makefile_reconfigures.sh REPOSITORY_ROOT
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in module:BUILD native:NATIVE i386:I386 sanitize:SANITIZE; do
    folder="$work/${target%%:*}"
    mkdir -p "$folder"
    touch "$folder/CMakeCache.txt"
    if ! make -n -C "$root" "${target%%:*}" "${target##*:}=$folder" | grep -- "cmake -S . -B $folder" >/dev/null; then
        echo "make ${target%%:*} does not configure $folder again after a failed configure" >&2
        exit 1
    fi
    if ! make -pn -C "$root" "${target%%:*}" "${target##*:}=$folder" 2>/dev/null | grep -x -- "$folder/Makefile: | setup" >/dev/null; then
        echo "configuring $folder does not wait for set-up (make -j would run them at once)" >&2
        exit 1
    fi
done
echo "make configures a build folder again until CMake has written its Makefile, and only after set-up"
