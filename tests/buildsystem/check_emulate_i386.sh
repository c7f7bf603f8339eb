#!/usr/bin/env bash
# Where Wine's 32-bit programs are sent to qemu-user, judged in stand-ins for the machine: a user
# and mount namespace with a binfmt_misc of its own, empty, as a new machine's.
# - where a namespace can have its own binfmt_misc, tools/setup.sh --emulate-i386 registers
#   nothing in the machine's, and tools/emulate-i386.sh runs a 32-bit program all the same;
# - where user namespaces are refused, tools/setup.sh --emulate-i386 registers qemu-user in the
#   machine's and says why; once that registration is gone, tools/wine-run.sh names it.
# Usage: check_emulate_i386.sh REPOSITORY_ROOT. Exit 0, 1 on a failed check, 77 (skipped) where no
# namespace can have a binfmt_misc of its own (Linux before 6.7, user namespaces refused), where
# the kernel runs 32-bit programs itself, or where Wine's 32-bit part (its C library loader) is
# not installed.
# Reads: tools/setup.sh, tools/emulate-i386.sh, tools/wine-run.sh. Writes: a temporary folder;
# registers only in the stand-ins' binfmt_misc.
set -uo pipefail
root=$(cd "$1" && pwd)
[ -x /lib/ld-linux.so.2 ] || { echo "skipped: no 32-bit C library loader (Wine's 32-bit part installs it)"; exit 77; }
if ! why=$(bash "$root/tools/emulate-i386.sh" --check 2>&1); then echo "skipped: ${why#emulate-i386: }"; exit 77; fi
if unshare --user --map-root-user --mount bash -c \
    'mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc && /lib/ld-linux.so.2 --version' >/dev/null 2>&1; then
    echo "skipped: this kernel runs 32-bit programs itself, nothing needs registering"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# stand_in REFUSE: runs what is on standard input in a stand-in for a new machine (with user
# namespaces refused inside it when REFUSE is 1), from the repository's root.
stand_in() {
    unshare --user --map-root-user --mount bash -c '
        mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc || exit 1
        [ "$1" = 0 ] || echo 0 >/proc/sys/user/max_user_namespaces || exit 1
        cd "$2" && bash -s' stand-in "$1" "$root"
}

failed=0
said=$(stand_in 0 2>&1 <<'STEPS'
bash tools/setup.sh --emulate-i386 || echo "setup: exit $?"
[ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ] || echo "registered: qemu-i386"
bash tools/emulate-i386.sh /lib/ld-linux.so.2 --version >/dev/null && echo "ran: a 32-bit program"
STEPS
)
if [[ $said == *registered:* ]] || [[ $said == *setup:\ exit* ]] || [[ $said != *"ran: a 32-bit program"* ]]; then
    echo "FAILED: where a namespace can have its own binfmt_misc, tools/setup.sh --emulate-i386 and a 32-bit program said:"
    sed 's/^/    /' <<<"$said"
    failed=1
fi

said=$(WINEPREFIX=$work/prefix stand_in 1 2>&1 <<'STEPS'
bash tools/setup.sh --emulate-i386 || echo "setup: exit $?"
[ -e /proc/sys/fs/binfmt_misc/qemu-i386 ] && echo "registered: qemu-i386"
echo -1 >/proc/sys/fs/binfmt_misc/qemu-i386
bash tools/wine-run.sh nothing.exe || echo "wine-run: exit $?"
STEPS
)
if [[ $said != *"setup: no user namespace here can have its own binfmt_misc (user namespaces are refused here"*"registering qemu-user for the whole machine instead"* ]] ||
    [[ $said != *"registered: qemu-i386"* ]] ||
    [[ $said != *"nothing sends them to qemu-user for the machine (/proc/sys/fs/binfmt_misc/qemu-i386 is missing; tools/setup.sh --emulate-i386 registers it)"* ]] ||
    [[ $said != *"wine-run: exit 126"* ]]; then
    echo "FAILED: where user namespaces are refused, tools/setup.sh --emulate-i386, and tools/wine-run.sh once its registration was gone, said:"
    sed 's/^/    /' <<<"$said"
    failed=1
fi
[ "$failed" -ne 0 ] || echo "ok: registered in a namespace's own binfmt_misc where one can be, else for the machine, named when it is gone"
exit "$failed"
