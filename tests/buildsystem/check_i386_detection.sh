#!/usr/bin/env bash
# tools/setup.sh --runs-i386-natively answers what the kernel does with a 32-bit program, also in a
# container that does not show binfmt_misc's files (as most do): there, qemu-user may still run
# the program through the host's registration (made with the F flag). The answer decides how Wine
# is judged, and, when the i386 tree is configured, whether its programs run under qemu-i386-static
# (cmake/linux-i386.cmake). It is checked against what is seen from outside a running 32-bit
# program (/proc/PID/exe is qemu-user's interpreter, not the program, when it is emulated), here
# and in a mount namespace whose binfmt_misc folder an empty file system covers.
# Usage: check_i386_detection.sh REPOSITORY_ROOT. Exit 0, 1 on a wrong answer, or 77 (skipped) where
# 32-bit programs do not run at all, or without root and unshare for the mount namespace.
# Reads: tools/setup.sh. Writes: a temporary folder; mounts only inside its own mount namespace.
set -euo pipefail
root=$(cd "$1" && pwd)
work=$(mktemp -d)
waiting=
trap '[ -z "$waiting" ] || kill "$waiting" 2>/dev/null || true; rm -rf "$work"' EXIT

# A static 32-bit program that waits for its standard input to end.
cat >"$work/wait.c" <<'PROGRAM'
void _start(void) {
    char byte;
    long got;
    do __asm__ volatile("int $0x80" : "=a"(got) : "a"(3), "b"(0), "c"(&byte), "d"(1) : "memory");
    while (got > 0);
    __asm__ volatile("int $0x80" : : "a"(1), "b"(0));
    for (;;) {
    }
}
PROGRAM
if ! gcc -m32 -static -nostdlib -ffreestanding -fno-pie -no-pie -fno-stack-protector -Os -o "$work/wait" "$work/wait.c"; then
    echo "cannot build a 32-bit program (gcc -m32)" >&2
    exit 1
fi

# What runs a 32-bit program, seen from outside: "native" or "emulated" (or nothing if it does
# not run).
seen() {
    local fifo="$work/input" exe="" tries
    rm -f "$fifo"
    mkfifo "$fifo"
    exec 3<>"$fifo"
    "$work/wait" <"$fifo" 3>&- &
    waiting=$!
    for tries in $(seq 100); do
        exe=$(readlink "/proc/$waiting/exe" 2>/dev/null) || exe=""
        [ -n "$exe" ] && [ "$exe" != "$(readlink /proc/$$/exe)" ] && break
        kill -0 "$waiting" 2>/dev/null || { exe=""; break; }
        sleep 0.05
    done
    exec 3>&-
    wait "$waiting" 2>/dev/null || true
    waiting=
    case "$exe" in
    "$work/wait") echo native ;;
    "") ;;
    *) echo emulated ;;
    esac
}

answer() { if bash "$root/tools/setup.sh" --runs-i386-natively; then echo native; else echo emulated; fi; }

truth=$(seen)
if [ -z "$truth" ]; then echo "skipped: 32-bit programs do not run here"; exit 77; fi
here=$(answer)
echo "32-bit programs run $truth; tools/setup.sh --runs-i386-natively answers: $here"
if [ "$here" != "$truth" ]; then
    echo "FAILED: tools/setup.sh --runs-i386-natively answered $here where 32-bit programs run $truth" >&2
    exit 1
fi
if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
    echo "skipped: a mount namespace with binfmt_misc's files hidden needs root and unshare"
    exit 77
fi
export -f seen answer
export work root
hidden=$(unshare -m bash -c 'mount -t tmpfs none /proc/sys/fs/binfmt_misc && answer && seen')
answered=${hidden%%$'\n'*} ran=${hidden##*$'\n'}
echo "with binfmt_misc's files hidden, 32-bit programs run $ran; tools/setup.sh answers: $answered"
if [ "$ran" != "$truth" ]; then
    echo "FAILED: hiding binfmt_misc's files changed how 32-bit programs run: the check proves nothing" >&2
    exit 1
fi
if [ "$answered" != "$truth" ]; then
    echo "FAILED: with binfmt_misc's files hidden (as in a container), tools/setup.sh --runs-i386-natively answered $answered where 32-bit programs run $truth" >&2
    exit 1
fi
