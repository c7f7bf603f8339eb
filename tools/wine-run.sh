#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix (in the build folder unless
# WINEPREFIX is set) and returns its exit status; on Windows itself, runs it directly. Wine's
# services end with the program unless WINE_RUN_KEEP_SERVER is set (for a series of runs, which
# then ends with tools/wine-run.sh --stop).
# Usage: tools/wine-run.sh program.exe [arguments] | tools/wine-run.sh --stop
set -eu
case "$(uname -s)" in MINGW*|MSYS*|CYGWIN*) exec "$@" ;; esac
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or HTML engine, and none of the background services the gauge's programs never use.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winedevice.exe,plugplay.exe,svchost.exe,winemenubuilder.exe=d"}
if [ "${1:-}" = --stop ]; then wineserver -k >/dev/null 2>&1 || true; exit 0; fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine-run: creating the Wine prefix $WINEPREFIX (once; this can take minutes)" >&2
    mkdir -p "$WINEPREFIX"
    wineboot --init </dev/null >/dev/null 2>&1 || true
    wineserver -w
fi
status=0
wine "$@" || status=$?
# Wine's background services inherit the program's output; they would hold a caller's pipe (CTest's)
# open long after the program has ended, so they end with it.
[ -n "${WINE_RUN_KEEP_SERVER:-}" ] || wineserver -k >/dev/null 2>&1 || true
exit "$status"
