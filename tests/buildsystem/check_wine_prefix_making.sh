#!/usr/bin/env bash
# How tools/wine-run.sh makes the machine's Wine prefix when the making does not finish, with
# stand-ins for Wine's commands whose first boot hangs as Wine's once did: wineboot leaves a Wine
# server and a rundll32.exe running, each in a session of its own (as Wine's detach), and the
# server never ends. Three runs:
# - past WINE_PREFIX_SECONDS: the run fails with the limit's message, and nothing of the making
#   is left (no process, no folder, no lock held);
# - stopped by SIGTERM once the programs run: the message names them, nothing is left;
# - killed by SIGKILL once the programs run: its locks are free at once, though its Wine programs
#   live on; the next run ends them, names them, removes the half-made prefix and makes it anew.
# Usage: check_wine_prefix_making.sh REPOSITORY_ROOT. Exit 0, 1 on a failed check, 77 (skipped)
# where Wine's commands cannot run (no 32-bit programs and no namespace for qemu-user).
# Reads: tools/wine-run.sh, tools/emulate-i386.sh. Writes: a temporary folder (a copy of the two
# scripts, the stand-ins, the cache and build folders), removed at the end with every process
# started on it.
set -uo pipefail
root=$(cd "$1" && pwd)
work=$(mktemp -d)
failed=0

# The processes whose WINEPREFIX lies in the temporary folder (and whose command line matches
# the extended regex PATTERN, if given), one PID a line.
ours() {
    local pid
    for pid in $({ grep -lzE "^WINEPREFIX=$work/" /proc/[0-9]*/environ 2>/dev/null || true; } | cut -d/ -f3); do
        tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -Eq -- "${1:-.}" && echo "$pid"
    done
    return 0
}
trap 'kill -KILL $(ours) 2>/dev/null; rm -rf "$work"' EXIT

mkdir -p "$work/tree/tools" "$work/bin" "$work/cache"
cp "$root/tools/wine-run.sh" "$root/tools/emulate-i386.sh" "$work/tree/tools/"
# wineboot: a Wine server and the first boot's rundll32.exe, detached, then back at once (as Wine's
# returns once the boot is under way). wineserver -w waits for the server, which never ends;
# wineserver -k answers nothing (a server that is stuck).
cat >"$work/bin/wineboot" <<'STUB'
#!/bin/bash
mkdir -p "$WINEPREFIX/drive_c"
setsid bash -c 'exec -a /usr/lib/wine/wineserver32 sleep 600' </dev/null >/dev/null 2>&1 &
echo $! >"$WINEPREFIX/server.pid"
setsid bash -c 'exec -a "C:\windows\system32\rundll32.exe" sleep 600' </dev/null >/dev/null 2>&1 &
STUB
cat >"$work/bin/wineserver" <<'STUB'
#!/bin/bash
if [ "${1:-}" = -w ]; then while kill -0 "$(cat "$WINEPREFIX/server.pid")" 2>/dev/null; do sleep 0.2; done; fi
STUB
# The same, for a boot that finishes: a prefix with the files a made one has.
mkdir -p "$work/bin-finishing"
cat >"$work/bin-finishing/wineboot" <<'STUB'
#!/bin/bash
mkdir -p "$WINEPREFIX/drive_c/windows/system32"
touch "$WINEPREFIX/system.reg" "$WINEPREFIX/drive_c/windows/system32/kernel32.dll"
STUB
cp "$work/bin/wineserver" "$work/bin-finishing/"
chmod +x "$work"/bin*/*
export QUORIN_WINE_CACHE=$work/cache
unset WINEPREFIX
# The script, with the stand-ins of the folder named first on PATH.
wine_run() { PATH="$1:$PATH" exec bash "$work/tree/tools/wine-run.sh" --prepare; }
run() { (wine_run "$1"); }

fail() { echo "FAILED: $*"; failed=1; }
# nothing_left WHEN: no process of the making, no folder being made, each lock free.
nothing_left() {
    local left lock
    left=$(ours)
    [ -z "$left" ] || fail "$1: processes of the making still run: $(for p in $left; do tr '\0' ' ' <"/proc/$p/cmdline"; echo; done)"
    ! compgen -G "$work/cache/*.making.*" >/dev/null || fail "$1: a folder being made is left: $(ls -d "$work"/cache/*.making.*)"
    for lock in "$work"/cache/*.lock "$work"/tree/build/*.lock; do
        [ -e "$lock" ] || continue
        flock -n "$lock" true || fail "$1: $lock is still held"
    done
}
# started PID: waits until the stand-ins' rundll32.exe runs, while the run PID does.
started() {
    local waited=0
    until [ -n "$(ours 'rundll32\.exe')" ]; do
        kill -0 "$1" 2>/dev/null || { fail "the making ended before its rundll32.exe ran"; return 1; }
        [ "$waited" -lt 600 ] || { fail "no rundll32.exe of the making after 60 s"; return 1; }
        sleep 0.1
        waited=$((waited + 1))
    done
}

if ! run "$work/bin-finishing" 2>"$work/probe.err" && grep -q 'emulate-i386: 32-bit programs cannot run here' "$work/probe.err"; then
    echo "skipped: $(cat "$work/probe.err")"
    exit 77
fi
rm -rf "$work/cache" "$work/tree/build"
mkdir -p "$work/cache"

# Past the limit.
status=0
WINE_PREFIX_SECONDS=2 run "$work/bin" 2>"$work/limit.err" || status=$?
if [ "$status" -ne 125 ] || ! grep -q "did not finish within 2 seconds (WINE_PREFIX_SECONDS sets the limit)" "$work/limit.err"; then
    fail "past its limit, the making's run ended $status, saying: $(cat "$work/limit.err")"
fi
nothing_left "past the limit"

# Stopped.
wine_run "$work/bin" 2>"$work/stopped.err" &
maker=$!
if started "$maker"; then
    kill -TERM "$maker"
    status=0
    wait "$maker" || status=$?
    if [ "$status" -ne 143 ] || ! grep -Eq "was stopped; still running then: .*rundll32\.exe 600" "$work/stopped.err"; then
        fail "stopped, the making's run ended $status, saying: $(cat "$work/stopped.err")"
    fi
fi
nothing_left "stopped"

# Killed outright, then the next run.
wine_run "$work/bin" 2>/dev/null &
maker=$!
if started "$maker"; then
    kill -KILL "$maker"
    wait "$maker" 2>/dev/null
    [ -n "$(ours 'rundll32\.exe')" ] || fail "the killed run's rundll32.exe did not live on: the check proves nothing"
    held=()
    for lock in "$work"/cache/*.lock "$work"/tree/build/*.lock; do flock -n "$lock" true || held+=("$lock"); done
    if [ ${#held[@]} -gt 0 ]; then
        fail "after its run was killed, the making's Wine programs hold ${held[*]}: the next run would wait for ever"
    elif ! run "$work/bin-finishing" 2>"$work/next.err" ||
        ! grep -Eq "removed .*\.making\.$maker, a prefix half-made by run $maker, which was killed; its Wine programs still running were ended: .*rundll32\.exe" "$work/next.err"; then
        fail "the run after a killed one failed or did not say what it removed and ended: $(cat "$work/next.err")"
    elif [ ! -f "$work/tree/build/wineprefix/.quorin-prefix-made" ]; then
        fail "the run after a killed one made no prefix"
    fi
fi
nothing_left "the run after a killed one"

[ "$failed" -eq 0 ] && echo "ok: the making past its limit, stopped and killed left nothing behind, and the next run made the prefix"
exit "$failed"
