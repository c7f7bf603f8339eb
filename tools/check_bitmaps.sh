#!/usr/bin/env bash
# Regenerates the gauge's bitmaps with tools/make_bitmaps.py into a temporary folder and compares
# them byte for byte with the committed resources/background.bmp, needle.bmp and dial.bmp.
# Argument 1: the repository root (default: the folder above this script). Writes nothing there;
# exits non-zero, naming each file that differs, when the committed bitmaps are stale.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 "$root/tools/make_bitmaps.py" "$tmp"
status=0
for f in background.bmp needle.bmp dial.bmp; do
    if ! cmp -s "$tmp/$f" "$root/resources/$f"; then
        echo "check_bitmaps: resources/$f differs from what tools/make_bitmaps.py draws" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "check_bitmaps: the three bitmaps are up to date"
exit "$status"
