#!/usr/bin/env bash
# Boots the gauge on an emulated Pentium (Bochs 2.7, a P54C: cmov, fcomi, MMX and SSE raise the
# invalid-opcode fault, and an unmasked x87 exception its fault) without an operating system:
# the boot sector, the bare program and the DLL on a floppy image. Without an option the run must
# end normally and its lines equal those of the same driver as a Linux program under qemu-i386,
# which has checked every sweep readout against the IEEE reference; with --expect-invalid-opcode
# (a DLL built for SSE2) it must stop at an invalid opcode inside the DLL, named by its routine.
# Reads: the i386 build folder (boot_sector.bin, pentium_program.bin, pentium_driver) and the DLL.
# Writes: a scratch folder, removed at the end; the verdict on stdout.
# Usage: run_pentium_test.sh I386_BUILD_FOLDER GAUGE.gau [--expect-invalid-opcode]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 gauge=$2 mode=${3:-}
command -v bochs >/dev/null || { echo "pentium: bochs is not installed (tools/setup.sh installs it)"; exit 1; }
[ -f "$gauge" ] || { echo "pentium: no $gauge (the cross build makes it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/make_image.py" "$build/boot_sector.bin" "$build/pentium_program.bin" "$gauge" "$work/floppy.img"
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

# Bochs exits 1 even after the guest's own shutdown, so the run is judged by the guest's lines.
started=$(date +%s)
status=0
TERM=dumb timeout 300 bochs -q -f "$work/bochsrc" -rc "$work/continue" </dev/null >"$work/bochs.out" 2>"$work/bochs.err" ||
    status=$?
if [ "$status" = 124 ]; then
    echo "pentium: Bochs did not finish within 300 s"; tail -5 "$work/bochs.out"; exit 1
fi
echo "pentium: Bochs ran for $(( $(date +%s) - started )) s"

if [ "$mode" = --expect-invalid-opcode ]; then
    exec python3 "$here/check_runs.py" --invalid-opcode "$work/bochs.out" "$gauge"
fi
"$here/../../tools/run-i386.sh" "$build/pentium_driver" "$gauge" "$work/allowances" >"$work/qemu.out" 2>"$work/qemu.err" || {
    echo "pentium: the same driver under qemu-i386 failed:"; head -20 "$work/qemu.err"; exit 1; }
python3 "$here/check_runs.py" --same "$work/bochs.out" "$work/qemu.out" "$work/allowances"
