#!/usr/bin/env python3
"""Judges a run of the gauge on an emulated era machine by every line the bare program printed to
the debug port. The bare program starts each of its lines with a mark (tests/pentium/port_output.h):
where the port's bytes share the emulator's output with its own messages (Bochs), every marked line
is the guest's and nothing else is; where they have a file of their own (qemu's isa-debugcon),
every line of it must carry the mark.

--same MACHINE CHANNEL OUTPUT LINUX_LINES REFERENCE: the run ended normally, the panel session shows
what the panel host's session shows (tests/panelhost/session.txt, judged by
tests/panelhost/session_readouts.py), and every line equals the same driver's as a 32-bit Linux
program, in number and in order; REFERENCE names what ran that program in the messages (the tree's
emulator, qemu-i386-static, or "the native driver" where the kernel ran it).
--invalid-opcode MACHINE CHANNEL OUTPUT GAUGE LATER: the run stopped at an invalid opcode inside the
DLL, at an instruction of the later processor the DLL was built for (LATER: pentiumpro or sse2),
whose routine is named from the DLL's symbols.
MACHINE names the machine in the verdict; CHANNEL is shared or own. The DLL's routine is found
with the MinGW-w64 binutils (i686-w64-mingw32-objdump and -nm) and c++filt; one that is missing
or fails is named.
Reads: those files. Writes: the verdict on stdout; exit status 1 on a failure."""
import re
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "panelhost"))
import session_readouts  # noqa: E402

MARK = "\x1e"
CLOSING = "bare program: the run is over"

# The instructions each later build may stop at first: the Pentium Pro's (conditional moves, the
# comparisons that set EFLAGS) and SSE's (any instruction on an xmm register).
LATER = {
    "pentiumpro": re.compile(r"^(cmov|fcmov|fcomi|fucomi)"),
    "sse2": re.compile(r"%xmm"),
}


def fail(machine, message):
    print(f"{machine}: {message}")
    sys.exit(1)


def run_tool(machine, command, what, stdin=None):
    """The standard output of one of the tools named above; a tool missing or failing ends the
    check naming it, and what it was run for."""
    try:
        done = subprocess.run(command, input=stdin, capture_output=True, text=True)
    except FileNotFoundError:
        package = "binutils-mingw-w64-i686" if command[0].startswith("i686-w64-mingw32-") else "binutils"
        fail(machine, f"{command[0]}, which {what}, is not installed (Debian's {package}; tools/setup.sh "
                      "installs it)")
    if done.returncode != 0:
        fail(machine, f"{' '.join(command)} ({what}) failed with status {done.returncode}: {done.stderr.strip()[:400]}")
    return done.stdout


def lines_of(text):
    """Lines at line feeds only: str.splitlines would also end one at the mark."""
    lines = text.replace("\r\n", "\n").split("\n")
    return lines[:-1] if lines and lines[-1] == "" else lines


def guest_lines(machine, channel, text):
    """The guest's lines, without their mark."""
    if channel == "shared":
        return [line.split(MARK, 1)[1] for line in lines_of(text) if MARK in line]
    lines = lines_of(text)
    unmarked = [f"line {n + 1}: {line!r}" for n, line in enumerate(lines) if not line.startswith(MARK)]
    if unmarked:
        fail(machine, "lines on the guest's own channel without the guest's mark:\n  " + "\n  ".join(unmarked[:5]))
    return [line[1:] for line in lines]


def instructions(text):
    """The guest instruction count Bochs shows where it stopped (the number in (0).[N]), if shown."""
    counts = re.findall(r"\(0\)\.\[(\d+)\]", text)
    return f", {counts[-1]} guest instructions" if counts else ""


def check_same(machine, channel, output_path, linux_path, reference):
    text = open(output_path, errors="replace").read()
    guest = guest_lines(machine, channel, text)
    linux = open(linux_path).read().splitlines()
    if not guest or guest[-1] != CLOSING:
        fail(machine, "the run did not end normally; its last lines:\n  " + "\n  ".join(guest[-5:] or lines_of(text)[-5:]))

    failures = [f"line {number + 1}: {machine} '{seen}', {reference} '{expected}'"
                for number, (seen, expected) in enumerate(zip(guest, linux)) if seen != expected]
    failures += [f"line {number + 1}: {machine} '{seen}', none from {reference}"
                 for number, seen in enumerate(guest[len(linux):-1], len(linux))]
    if len(guest) != len(linux) + 1:  # the bare program's closing line is its own
        failures.append(f"{len(guest)} lines from {machine}, {len(linux)} (and the closing line) from {reference}")

    # The panel session: each named step shows what tests/panelhost/session_readouts.py says, as
    # the panel host's session must.
    session = {line.split(":")[0][len("session "):]: line for line in guest if line.startswith("session ")}
    for name in session_readouts.READOUTS:
        readout = session_readouts.driver_readout(session.get(name, ""))
        if readout is None:
            failures.append(f"session {name}: no readout line, saw '{session.get(name, '')}'")
            continue
        failures += ["session " + difference for difference in session_readouts.differences(name, readout)]
    for name, calls in session_readouts.CLICKS.items():
        expected = session_readouts.click_words(calls)
        if not session.get(name, "").endswith(expected):
            failures.append(f"session {name}: expected a click with '{expected}', saw '{session.get(name, '')}'")

    for failure in failures[:20]:
        print(f"{machine}: {failure}")
    if failures:
        fail(machine, f"{len(failures)} differences from {reference} and the session's expectations")
    sweep = next((line for line in guest if line.startswith("sweep: ")), "sweep: ?")
    diagonals = [line.rsplit(" ", 1)[1] for line in guest if re.match(r"sweep [0-3] row ", line)]
    print(f"{machine}: {len(guest) - 1} lines equal to those of {reference}, and the closing line; {sweep[len('sweep: '):]}; "
          f"the four diagonals' needles {' '.join(diagonals)}{instructions(text)}")


def check_invalid_opcode(machine, channel, output_path, gauge, later):
    text = open(output_path, errors="replace").read()
    guest = guest_lines(machine, channel, text)
    fault = next((line for line in guest if line.startswith("fault:")), None)
    if fault is None or "vector 6 (invalid opcode)" not in fault or "quorin.gau + 0x" not in fault:
        fail(machine, f"expected an invalid-opcode fault inside the DLL, saw: {fault or guest[-3:]}")
    rva = int(fault.rsplit("+ 0x", 1)[1], 16)
    dump = run_tool(machine, ["i686-w64-mingw32-objdump", "-p", gauge], "reads the DLL's image base")
    base = int(re.search(r"^ImageBase\s+([0-9a-f]+)", dump, re.M).group(1), 16)
    symbols = run_tool(machine, ["i686-w64-mingw32-nm", "-n", "--defined-only", gauge], "lists the DLL's routines")
    routine = None
    for line in symbols.splitlines():
        address, kind, name = line.split(maxsplit=2)
        if kind in "Tt" and int(address, 16) <= base + rva:
            routine = (name, base + rva - int(address, 16))
    if routine is None:
        fail(machine, f"no routine of {gauge} holds RVA 0x{rva:x}")
    name = re.sub(r"@\d+$", "", routine[0][1:] if routine[0].startswith("__Z") else routine[0])
    name = run_tool(machine, ["c++filt"], "spells the routine's name", stdin=name).strip()
    listing = run_tool(machine, ["i686-w64-mingw32-objdump", "-d", "--no-show-raw-insn", f"--start-address={base + rva:#x}",
                                 f"--stop-address={base + rva + 16:#x}", gauge], "disassembles the faulting instruction")
    instruction = next((l.split(":", 1)[1].strip() for l in listing.splitlines() if re.match(r"^\s*[0-9a-f]+:", l)), "?")
    where = f"in {name} (+0x{routine[1]:x}): {instruction}"
    if not LATER[later].search(instruction):
        fail(machine, f"the {later} build stopped at an invalid opcode {where}, which is not a {later} instruction")
    print(f"{machine}: the {later} build stopped at an invalid opcode {where}{instructions(text)}")


if __name__ == "__main__":
    if sys.argv[1] == "--same":
        check_same(*sys.argv[2:7])
    else:
        check_invalid_opcode(*sys.argv[2:7])
