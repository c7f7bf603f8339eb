#!/usr/bin/env bash
# Runs a static 32-bit Linux program: directly where the kernel runs 32-bit programs, through
# qemu-user where it refuses them (tools/setup.sh installs qemu-user-static there).
# Usage: tools/run-i386.sh program [arguments]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if ! bash "$here/setup.sh" --runs-i386-natively && command -v qemu-i386-static >/dev/null; then
    exec qemu-i386-static "$@"
fi
exec "$@"
