#!/usr/bin/env bash
# Boots the gauge on an emulated processor of the simulator's era, without an operating system: the
# boot sector, the bare program and the DLL on a floppy image. MACHINE is
#   pentium: Bochs 2.7 set as a P54C (cmov, fcomi, MMX and SSE raise the invalid-opcode fault, and
#            an unmasked x87 exception its fault);
#   486:     qemu-system-i386's 486 (cmpxchg8b, cmov, fcomi, fucomi, fcmov and fxsave raise it).
# Given the driver (DRIVER, pentium_driver, after the EMULATOR that runs it: the i386 tree's
# CMAKE_CROSSCOMPILING_EMULATOR, none where the kernel runs 32-bit programs) the run must end
# normally and its lines equal those of the same driver as a Linux program, which has checked
# every sweep readout against the IEEE reference (a failure of its own shows its "problem:"
# lines); with --expect-invalid-opcode LATER (a DLL built for a later processor: pentiumpro or
# sse2) it must stop at an invalid opcode inside the DLL, at an instruction of that processor,
# named by its routine.
# Reads: the i386 build folder (boot_sector.bin, pentium_program.bin), the driver and the DLL.
# Writes: a scratch folder, removed at the end; the verdict on stdout.
# Usage: run_pentium_test.sh MACHINE I386_BUILD_FOLDER GAUGE.gau [EMULATOR] DRIVER
#        run_pentium_test.sh MACHINE I386_BUILD_FOLDER GAUGE.gau --expect-invalid-opcode LATER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
machine=$1 build=$2 gauge=$3
shift 3  # what follows: [EMULATOR] DRIVER, or --expect-invalid-opcode LATER
usage="usage: run_pentium_test.sh pentium|486 I386_BUILD_FOLDER GAUGE.gau {[EMULATOR] DRIVER | --expect-invalid-opcode pentiumpro|sse2}"
[ $# -gt 0 ] || { echo "$usage"; exit 2; }
limit=300  # seconds; a run takes about 5 under Bochs and 2 under qemu
[ -f "$gauge" ] || { echo "$machine: no $gauge (the cross build makes it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_image.py" "$build/boot_sector.bin" "$build/pentium_program.bin" "$gauge" "$work/floppy.img"
started=$(date +%s%N)
elapsed() { local tenths=$(( ($(date +%s%N) - started) / 100000000 )); echo "$((tenths / 10)).$((tenths % 10))"; }

case $machine in
pentium)
    command -v bochs >/dev/null || { echo "pentium: bochs is not installed (tools/setup.sh installs it)"; exit 1; }
    cat >"$work/bochsrc" <<CONFIG
megs: 32
romimage: file=/usr/share/bochs/BIOS-bochs-latest
vgaromimage: file=/usr/share/vgabios/vgabios.bin
floppya: 1_44=$work/floppy.img, status=inserted
boot: floppy
cpu: model=pentium, reset_on_triple_fault=0
display_library: term
port_e9_hack: enabled=1
clock: sync=none, time0=1
speaker: enabled=0
sound: waveoutdrv=dummy, waveindrv=dummy, midioutdrv=dummy
log: $work/bochs.log
panic: action=fatal
error: action=report
info: action=ignore
debug: action=ignore
CONFIG
    echo c >"$work/continue"  # Debian's Bochs starts in its debugger: continue at once
    # Bochs exits 1 even after the guest's own shutdown, so the run is judged by the guest's lines,
    # which share Bochs's standard output with its own messages.
    status=0
    TERM=dumb timeout $limit bochs -q -f "$work/bochsrc" -rc "$work/continue" </dev/null >"$work/output" 2>"$work/bochs.err" ||
        status=$?
    if [ "$status" = 124 ]; then
        echo "pentium: Bochs did not finish within $limit s; its last lines:"; tail -5 "$work/output"; exit 1
    fi
    channel=shared
    echo "pentium: Bochs ran for $(elapsed) s"
    ;;
486)
    command -v qemu-system-i386 >/dev/null ||
        { echo "486: qemu-system-i386 is not installed (tools/setup.sh installs qemu-system-x86)"; exit 1; }
    # The guest's port 0xE9 goes to a file of its own; its write to port 0x8900 ends qemu with
    # status ('S' << 1) | 1 = 167.
    status=0
    timeout $limit qemu-system-i386 -M isapc -cpu 486 -accel tcg -m 32 -display none -no-reboot -nodefaults \
        -drive file="$work/floppy.img",if=floppy,format=raw \
        -chardev file,id=guest,path="$work/output" -device isa-debugcon,iobase=0xe9,chardev=guest \
        -device isa-debug-exit,iobase=0x8900,iosize=1 </dev/null >"$work/qemu-system.out" 2>&1 || status=$?
    if [ "$status" = 124 ]; then
        echo "486: qemu-system-i386 did not finish within $limit s; the guest's last lines:"; tail -5 "$work/output"; exit 1
    fi
    if [ "$status" != 167 ]; then
        echo "486: qemu-system-i386 ended with status $status, not the guest's own end (167):"
        head -5 "$work/qemu-system.out"; tail -5 "$work/output"; exit 1
    fi
    channel=own
    echo "486: qemu-system-i386 ran for $(elapsed) s"
    ;;
*)
    echo "$usage"
    exit 2
    ;;
esac

if [ "$1" = --expect-invalid-opcode ]; then
    exec python3 "$here/check_runs.py" --invalid-opcode "$machine" "$channel" "$work/output" "$gauge" "${2:-}"
fi
# What runs the Linux driver, named in every message that compares with it: the tree's emulator,
# or the kernel itself where the tree has none.
if [ $# -gt 1 ]; then reference=${1##*/}; else reference="the native driver"; fi
status=0
"$@" "$gauge" >"$work/linux.out" 2>"$work/linux.err" || status=$?
if [ "$status" -ne 0 ]; then
    # The driver says what went wrong in its own output ("problem: ..." lines, then "end: N
    # problems"); only what the reference found and a failed start go to its errors.
    echo "$machine: the same driver as a Linux program ($reference) failed with status $status:"
    { grep -E '^(problem|end): ' "$work/linux.out" | head -20 || true; head -20 "$work/linux.err"; } | sed 's/^/  /'
    exit 1
fi
python3 "$here/check_runs.py" --same "$machine" "$channel" "$work/output" "$work/linux.out" "$reference"
