#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix (build/wineprefix unless
# WINEPREFIX is set) and returns its exit status; on Windows itself, runs it directly. Wine's
# services end with the program unless WINE_RUN_KEEP_SERVER is set (for a series of runs, which
# starts with --start, so that runs side by side share one server that stays between them, and
# ends with --stop). A terminal among the caller's standard handles is never handed to Wine (below).
# Where the kernel refuses 32-bit programs and nothing sends them to qemu-user, each Wine command
# runs through tools/emulate-i386.sh: in a user namespace whose own binfmt_misc does, so that
# nothing is registered for the machine.
# The project's prefix is a copy of one made once per machine, user and Wine version, in
# ~/.cache/quorin (QUORIN_WINE_CACHE sets another folder). Each build folder keeps a copy of its
# own, so that no two clones share a Wine server (--stop ends only its own). A prefix being made
# (FOLDER.making.PID) is timed: past WINE_PREFIX_SECONDS (1080) it is ended whole, every Wine
# program still running on it named, and removed; a half-made prefix is never used, and one that
# a killed run left is ended and removed by the next run, which makes the prefix anew.
# Reads: /proc (the Wine programs of a prefix being made, by their WINEPREFIX). Writes: the
# prefixes, their .lock files and those being made.
# Usage: tools/wine-run.sh program.exe [arguments] | --prepare | --start | --stop
set -eu
case "$(uname -s)" in MINGW*|MSYS*|CYGWIN*) case "${1:-}" in --prepare|--start|--stop) exit 0 ;; *) exec "$@" ;; esac ;; esac
here=$(cd "$(dirname "$0")/.." && pwd)
# What runs a Wine command: nothing more where 32-bit programs run (natively, or through a
# registration of qemu-user that this process sees); else a namespace of its own. This script
# itself stays outside, where it can read the environment of every Wine process it started.
emulate=()
if [ -e /lib/ld-linux.so.2 ] && ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
    emulate=(bash "$here/tools/emulate-i386.sh")
fi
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
if [ "${1:-}" = --stop ]; then "${emulate[@]}" wineserver -k >/dev/null 2>&1 || true; exit 0; fi

made() { [ -f "$1/.quorin-prefix-made" ]; }

# The processes whose WINEPREFIX is FOLDER, one PID a line.
prefix_processes() {
    { grep -lzxF "WINEPREFIX=$1" /proc/[0-9]*/environ 2>/dev/null || true; } | sed 's|^/proc/\([0-9]*\)/environ$|\1|'
}

# The Wine programs running on FOLDER, named for a message: "services.exe, rundll32.exe
# setupapi,InstallHinfSection, ..." (each with its first argument), or nothing.
wine_programs() {
    local pid word words named=()
    for pid in $(prefix_processes "$1"); do
        mapfile -d "" words 2>/dev/null <"/proc/$pid/cmdline" || continue
        # Emulated, the command line is qemu's, the Wine loader's and then the program's.
        while [ ${#words[@]} -gt 0 ]; do
            word=${words[0]}
            words=("${words[@]:1}")
            case "${word,,}" in *.exe | */wineserver*) named+=("${word##*[\\/]}${words[0]:+ ${words[0]}}"); break ;; esac
        done
    done
    [ ${#named[@]} -eq 0 ] || printf '%s\n' "${named[@]}" | awk '!seen[$0]++ { printf "%s%s", n++ ? ", " : "", $0 }'
}

# end_prefix FOLDER: ends every process of a prefix that is being or was being made: its Wine
# server first, which ends its programs (wineserver -k answers in seconds, even emulated; one
# that has not within 20 s is stuck), then whatever is left, killed until none is (the kernel
# ends a killed process at once; 10 s at most).
end_prefix() {
    local pids
    WINEPREFIX=$1 timeout --kill-after=5 20 "${emulate[@]}" wineserver -k </dev/null >/dev/null 2>&1 || true
    for _ in $(seq 100); do
        pids=$(prefix_processes "$1")
        [ -n "$pids" ] || return 0
        # shellcheck disable=SC2086
        kill -KILL $pids 2>/dev/null || true
        sleep 0.1
    done
    echo "wine-run: processes of $1 did not end: $pids" >&2
    return 1
}

# end_making FOLDER BOOT WHAT: ends a making that is not to finish, whole: the session of its first
# boot BOOT (its shell, a Wine program not yet detached), then every other process of the prefix;
# removes it and says WHAT happened and which Wine programs were still running.
end_making() {
    local still
    still=$(wine_programs "$1")
    { kill -KILL -- "-$2"; wait "$2"; } 2>/dev/null || true
    end_prefix "$1" || true
    rm -rf "$1"
    echo "wine-run: making the Wine prefix $3; still running then: ${still:-no Wine program};" \
         "all of it was ended and the half-made prefix removed" >&2
}

# make_prefix FOLDER: a new prefix there, whole or not at all. Its first boot runs in a session of
# its own, without a terminal; wineboot returns once the boot is under way, and the server's end is
# its end.
make_prefix() {
    local folder=$1 limit=${WINE_PREFIX_SECONDS:-1080} status=0 boot
    local making="$folder.making.$$" deadline=$SECONDS
    deadline=$((deadline + limit))
    mkdir -p "$making"
    WINEPREFIX=$making setsid --wait "${emulate[@]}" bash -c 'wineboot --init; wineserver -w' </dev/null >/dev/null 2>&1 &
    boot=$!
    # A run that is stopped (Ctrl-C, a caller's SIGTERM) ends the making with it; one killed
    # outright leaves it to the next run (remove_stale_makings).
    trap 'end_making "$making" "$boot" "was stopped"; exit 130' INT
    trap 'end_making "$making" "$boot" "was stopped"; exit 143' TERM HUP
    while kill -0 "$boot" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 1; done
    if kill -0 "$boot" 2>/dev/null; then
        end_making "$making" "$boot" "did not finish within $limit seconds (WINE_PREFIX_SECONDS sets the limit)"
        trap - INT TERM HUP
        return 1
    fi
    wait "$boot" || status=$?
    trap - INT TERM HUP
    if [ "$status" -ne 0 ] || [ ! -f "$making/system.reg" ] || [ ! -f "$making/drive_c/windows/system32/kernel32.dll" ]; then
        end_prefix "$making" || true
        rm -rf "$making"
        echo "wine-run: making the Wine prefix failed (status $status, or files missing from it)" >&2
        return 1
    fi
    touch "$making/.quorin-prefix-made"
    rm -rf "$folder"
    mv -T "$making" "$folder"
}

# remove_stale_makings FOLDER: what runs killed while making FOLDER left: the half-made prefix
# and the Wine programs still running on it. Called under FOLDER's lock, which a making's run
# holds until it ends: any FOLDER.making.PID then is one whose run is gone.
remove_stale_makings() {
    local stale still
    for stale in "$1".making.*; do
        [ -d "$stale" ] || continue
        still=$(wine_programs "$stale")
        [ -z "$still" ] || still="; its Wine programs still running were ended: $still"
        end_prefix "$stale"
        rm -rf "$stale"
        echo "wine-run: removed $stale, a prefix half-made by run ${stale##*.}, which was killed$still" >&2
    done
}

# The build folder's prefix, copied from the machine's; each step under a lock, so that runs
# started side by side make and copy it once. Each lock is held by this shell alone: the steps
# under it run with its descriptor closed, so that no program they start (Wine's server and
# services outlive a run that is killed) keeps the lock after the run.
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
    if ! made "$WINEPREFIX"; then copy_machine_prefix "$machine" 8>&-; fi
    exec 8>&-
}

# copy_machine_prefix FOLDER: the machine's prefix FOLDER (made first if it is not), copied to
# the build folder's.
copy_machine_prefix() {
    local machine=$1
    exec 9>"$machine.lock"
    if ! flock -n 9; then
        echo "wine-run: waiting for another run making this machine's Wine prefix in $machine" >&2
        flock 9
    fi
    if ! made "$machine"; then
        # Where Wine needs a namespace of its own and none can be made, say why first.
        [ ${#emulate[@]} -eq 0 ] || "${emulate[@]}" true || exit 126
        remove_stale_makings "$machine" 9>&-
        echo "wine-run: making this machine's Wine prefix in $machine (once per Wine version)" >&2
        make_prefix "$machine" 9>&- || exit 125
    fi
    exec 9>&-
    rm -rf "$WINEPREFIX" "$WINEPREFIX.copy"
    cp -a "$machine" "$WINEPREFIX.copy"
    mv -T "$WINEPREFIX.copy" "$WINEPREFIX"
}

if [ "$own_prefix" = 1 ]; then prepare_own_prefix; fi
case "${1:-}" in
--prepare) exit 0 ;;
--start) "${emulate[@]}" wineserver -p </dev/null >/dev/null 2>&1; exit 0 ;;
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
    "${emulate[@]}" wine "$@" </dev/null >&3 2>&4 3>&- 4>&- || status=$?
    exec 3>&- 4>&-
    [ -n "${WINE_RUN_KEEP_SERVER:-}" ] || "${emulate[@]}" wineserver -k >/dev/null 2>&1 || true
    # The pipes end once the program and Wine's services have let go of them; where a kept
    # server's services still hold them, the wait gives up after five seconds.
    for _ in $(seq 50); do kill -0 "$out" 2>/dev/null || kill -0 "$err" 2>/dev/null || break; sleep 0.1; done
    exit "$status"
fi
"${emulate[@]}" wine "$@" || status=$?
# Wine's background services inherit the program's output; they would hold a caller's pipe (CTest's)
# open long after the program has ended, so they end with it.
[ -n "${WINE_RUN_KEEP_SERVER:-}" ] || "${emulate[@]}" wineserver -k >/dev/null 2>&1 || true
exit "$status"
