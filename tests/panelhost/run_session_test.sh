#!/usr/bin/env bash
# Runs one panelhost session (session.txt) in a fresh folder and checks its readouts and PNGs.
# Usage: run_session_test.sh path/to/panelhost.exe path/to/quorin.gau
# Reads: the two programs and session.txt. Writes: a temporary folder with session.out, the
# PNG snapshots and session.err; kept and named when a check fails. Wine is started through
# tools/wine-run.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/panelhost-session.XXXXXX")
cp "$1" "$work/panelhost.exe"
cp "$2" "$work/quorin.gau"
cp "$here/session.txt" "$work/session.txt"
cd "$work"
status=0
"$root/tools/wine-run.sh" ./panelhost.exe quorin.gau --script session.txt >session.out 2>session.err || status=$?
if [ "$status" -ne 0 ]; then
    echo "panelhost exited with status $status; its output is in $work" >&2
    tail -n 20 session.out; grep -v "qemu: uncaught target signal" session.err >&2 || true
    exit 1
fi
if python3 "$here/check_session.py" "$work"; then
    rm -rf "$work"
else
    echo "the session's output is kept in $work" >&2
    exit 1
fi
