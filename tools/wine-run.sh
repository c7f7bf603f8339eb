#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix (build/wineprefix unless
# WINEPREFIX is set) and returns its exit status; on Windows itself, runs it directly. Wine's
# services end with the program unless WINE_RUN_KEEP_SERVER is set (for a series of runs, which
# starts with --start, so that runs side by side share one server that stays between them, and
# ends with --stop). A terminal among the caller's standard handles is never handed to Wine (below).
# The project's prefix is a copy of one made once per machine, user and Wine version, in
# ~/.cache/quorin (QUORIN_WINE_CACHE sets another folder). Each build folder keeps a copy of its
# own, so that no two clones share a Wine server (--stop ends only its own). A prefix being made is
# timed: past WINE_PREFIX_SECONDS (1080) it fails with a message, and a half-made prefix is never
# used.
# Usage: tools/wine-run.sh program.exe [arguments] | --prepare | --start | --stop
set -eu
case "$(uname -s)" in MINGW*|MSYS*|CYGWIN*) case "${1:-}" in --prepare|--start|--stop) exit 0 ;; *) exec "$@" ;; esac ;; esac
here=$(cd "$(dirname "$0")/.." && pwd)
own_prefix=0
[ -n "${WINEPREFIX:-}" ] || own_prefix=1
export WINEPREFIX=${WINEPREFIX:-$here/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# Under qemu-user (where the kernel refuses 32-bit programs), every Wine process would first
# search its address space for free ranges 64 KiB at a time: qemu 7.2 does not honour
# MAP_FIXED_NOREPLACE. A small guest address space ends that search at once: 0x81000000 bytes,
# Wine's shared user page at 0x7FFE0000 and above it the 8 MiB stack qemu gives the program (fixed
# here: qemu would take a larger stack limit from ulimit, which would no longer fit).
# Without qemu-user the two settings are read by nothing.
export QEMU_RESERVED_VA=${QEMU_RESERVED_VA:-0x81000000}
export QEMU_STACK_SIZE=${QEMU_STACK_SIZE:-8388608}
# No .NET or HTML engine, and none of the background services the gauge's programs never use.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winedevice.exe,plugplay.exe,svchost.exe,winemenubuilder.exe=d"}
if [ "${1:-}" = --stop ]; then wineserver -k >/dev/null 2>&1 || true; exit 0; fi

made() { [ -f "$1/.quorin-prefix-made" ]; }

# make_prefix FOLDER: a new prefix there, whole or not at all.
make_prefix() {
    local folder=$1 limit=${WINE_PREFIX_SECONDS:-1080} status=0
    local making="$folder.making.$$"
    rm -rf "$making"
    mkdir -p "$making"
    # wineboot returns once the prefix's first boot is under way; the server's end is its end.
    WINEPREFIX=$making timeout --kill-after=30 "$limit" \
        bash -c 'wineboot --init </dev/null >/dev/null 2>&1; wineserver -w' </dev/null >/dev/null 2>&1 || status=$?
    if [ "$status" -ne 0 ] || [ ! -f "$making/system.reg" ] || [ ! -f "$making/drive_c/windows/system32/kernel32.dll" ]; then
        WINEPREFIX=$making wineserver -k >/dev/null 2>&1 || true
        rm -rf "$making"
        if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
            echo "wine-run: making the Wine prefix did not finish within $limit seconds (WINE_PREFIX_SECONDS sets the limit)" >&2
        else
            echo "wine-run: making the Wine prefix failed (status $status, or files missing from it)" >&2
        fi
        return 1
    fi
    touch "$making/.quorin-prefix-made"
    rm -rf "$folder"
    mv -T "$making" "$folder"
}

# The build folder's prefix, copied from the machine's; each step under a lock, so that runs
# started side by side make and copy it once.
prepare_own_prefix() {
    made "$WINEPREFIX" && return 0
    local version cache machine
    version=$(dpkg-query -W -f='${Version}' wine32:i386 2>/dev/null || wine --version 2>/dev/null || echo unknown)
    cache=${QUORIN_WINE_CACHE:-${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/quorin}
    mkdir -p "$(dirname "$WINEPREFIX")"
    # Without a cache folder of its own (no home, or one that cannot be written), beside the build's.
    mkdir -p "$cache" 2>/dev/null || { cache="$(dirname "$WINEPREFIX")/wine-cache"; mkdir -p "$cache"; }
    machine="$cache/wineprefix-${version//[^A-Za-z0-9._-]/_}"
    exec 8>"$WINEPREFIX.lock"
    flock 8
    if ! made "$WINEPREFIX"; then
        exec 9>"$machine.lock"
        flock 9
        if ! made "$machine"; then
            echo "wine-run: making this machine's Wine prefix in $machine (once per Wine version)" >&2
            make_prefix "$machine" || exit 125
        fi
        exec 9>&-
        rm -rf "$WINEPREFIX" "$WINEPREFIX.copy"
        cp -a "$machine" "$WINEPREFIX.copy"
        mv -T "$WINEPREFIX.copy" "$WINEPREFIX"
    fi
    exec 8>&-
}

if [ "$own_prefix" = 1 ]; then prepare_own_prefix; fi
case "${1:-}" in
--prepare) exit 0 ;;
--start) wineserver -p </dev/null >/dev/null 2>&1; exit 0 ;;
esac
status=0
if [ -t 0 ] || [ -t 1 ] || [ -t 2 ]; then
    # A terminal among the program's standard handles makes Wine put its own console program
    # between them and the terminal; emulated, that console crashes or hangs the run. So the
    # program gets no terminal: its input is empty (none of ours reads it) and its output and
    # errors reach the terminal through pipes, line by line as it writes them.
    exec 3> >(exec cat)
    out=$!
    exec 4> >(exec cat >&2)
    err=$!
    wine "$@" </dev/null >&3 2>&4 3>&- 4>&- || status=$?
    exec 3>&- 4>&-
    [ -n "${WINE_RUN_KEEP_SERVER:-}" ] || wineserver -k >/dev/null 2>&1 || true
    # The pipes end once the program and Wine's services have let go of them; where a kept
    # server's services still hold them, the wait gives up after five seconds.
    for _ in $(seq 50); do kill -0 "$out" 2>/dev/null || kill -0 "$err" 2>/dev/null || break; sleep 0.1; done
    exit "$status"
fi
wine "$@" || status=$?
# Wine's background services inherit the program's output; they would hold a caller's pipe (CTest's)
# open long after the program has ended, so they end with it.
[ -n "${WINE_RUN_KEEP_SERVER:-}" ] || wineserver -k >/dev/null 2>&1 || true
exit "$status"
