#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix, with a persistent wineserver so that
# each further start is quick. The prefix lives in the build folder unless WINEPREFIX is set.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or HTML engine, and none of the background services the gauge's programs never use.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winedevice.exe,plugplay.exe,svchost.exe,winemenubuilder.exe=d"}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine-run: creating the Wine prefix $WINEPREFIX (once; this can take minutes)" >&2
    mkdir -p "$WINEPREFIX"
    wineboot --init >/dev/null 2>&1 || true
    wineserver -w
fi
wineserver -p >/dev/null 2>&1 || true
exec wine "$@"
