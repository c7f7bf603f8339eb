#!/usr/bin/env bash
# Runs a command where 32-bit programs run through qemu-user, with nothing registered for the
# machine: in a user and mount namespace of its own, whose own binfmt_misc (one instance a user
# namespace, Linux 6.7 and later) sends 32-bit programs to qemu-i386-static. The command keeps
# this process (exec all the way: its PID, standard handles, signals and exit status are the
# caller's) and its user ID; what it starts stays in the namespace, whose registration lasts as
# long as any of them runs. Where such a namespace cannot be made (older kernels, user namespaces
# refused), says why, naming the machine's registration that is missing, and exits 126;
# tools/setup.sh --emulate-i386 then registers qemu-user for the whole machine instead.
# Reads: /usr/bin/qemu-i386-static, /proc/sys/fs/binfmt_misc (for the message). Writes: nothing
# outside the namespace.
# Usage: emulate-i386.sh COMMAND [ARGUMENTS] | --check (only whether it can be done here) |
#        --entry (the binfmt_misc registration line)
set -eu
qemu=/usr/bin/qemu-i386-static
machine=/proc/sys/fs/binfmt_misc
# qemu-user for ELF programs of the i386 (and i486-i686) machine type, opened once at registration
# (F), so that it is found whatever the program's root or mount namespace.
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
entry=":qemu-i386:M::${magic}:${mask}:${qemu}:F"
if [ "${1:-}" = --entry ]; then echo "$entry"; exit 0; fi

fail() {
    local registered
    if [ ! -e "$machine/register" ]; then registered="binfmt_misc is not mounted at $machine"
    elif [ ! -e "$machine/qemu-i386" ]; then registered="$machine/qemu-i386 is missing"
    elif ! grep -qx enabled "$machine/qemu-i386"; then registered="$machine/qemu-i386 is disabled"
    else registered="$machine/qemu-i386 does not run them"; fi
    echo "emulate-i386: 32-bit programs cannot run here: the kernel refuses them, nothing sends them to" \
         "qemu-user for the machine ($registered; tools/setup.sh --emulate-i386 registers it), and $*" >&2
    exit 126
}

if [ "${1:-}" = --inside ]; then
    # In the new namespaces, as their root: the namespace's binfmt_misc, and the caller's user ID
    # again (a nested user namespace) for the command, so that what it writes, and the Wine
    # server's folder that runs from other namespaces look for, are the caller's as outside.
    uid=$2 gid=$3
    shift 3
    error=$(mount -t binfmt_misc binfmt_misc "$machine" 2>&1) ||
        fail "a user namespace could not mount a binfmt_misc of its own ($error; Linux 6.7 and later let it" \
             "where user namespaces are not restricted)"
    echo "$entry" >"$machine/register" 2>/dev/null || fail "registering $qemu in a namespace's binfmt_misc failed"
    if [ "$uid" = 0 ]; then exec "$@"; fi
    exec unshare --user --map-user="$uid" --map-group="$gid" "$@"
fi

[ -x "$qemu" ] || fail "$qemu is missing (tools/setup.sh installs qemu-user-static)"
command -v unshare >/dev/null || fail "unshare (util-linux) is missing"
unshare --user --map-root-user --mount true 2>/dev/null ||
    fail "user namespaces are refused here (unshare --user --map-root-user --mount)"
if [ "${1:-}" = --check ]; then
    # A 32-bit program run in one: the C library's loader, which Wine's 32-bit part installs.
    set -- /lib/ld-linux.so.2 --version
    exec >/dev/null
fi
exec unshare --user --map-root-user --mount bash "$0" --inside "$(id -u)" "$(id -g)" "$@"
