#!/usr/bin/env python3
"""Judges a run of the gauge on the emulated Pentium by the lines the bare program printed to
Bochs's debug port.

--same BOCHS_OUTPUT QEMU_LINES ALLOWANCES: the run ended normally, the panel session shows what the
panel host's session shows (tests/panelhost/session.txt), and every line equals the same driver's
under qemu-i386, except a needle that the allowances name for Bochs 2.7 (its fpatan gives pi/4
where |y| = |x| and x < 0), and only when this Bochs says it is 2.7.
--invalid-opcode BOCHS_OUTPUT GAUGE: the run stopped at an invalid opcode inside the DLL, whose
routine is named from the DLL's symbols.
Reads: those files. Writes: the verdict on stdout; exit status 1 on a failure."""
import re
import subprocess
import sys

GUEST = re.compile(r"^(load:|session |clicks |sweep |problem:|end:|fault:|pentium:|wsprintfA|no gauge)")


def guest_lines(text):
    return [line for line in text.splitlines() if GUEST.match(line)]


def instructions(text):
    """The guest instruction count Bochs shows where it stopped: the number in (0).[N]."""
    counts = re.findall(r"\(0\)\.\[(\d+)\]", text)
    return int(counts[-1]) if counts else None


def fail(message):
    print(f"pentium: {message}")
    sys.exit(1)


def check_same(bochs_path, qemu_path, allowances_path):
    text = open(bochs_path, errors="replace").read()
    bochs = guest_lines(text)
    qemu = open(qemu_path).read().splitlines()
    version = re.search(r"Bochs x86 Emulator (\d+\.\d+)", text)
    version = version.group(1) if version else "unknown"
    allowed = {}
    for line in open(allowances_path).read().splitlines():
        number, needle = re.match(r"sweep (\d+): Bochs 2\.7 needle (-?\d+)", line).groups()
        allowed[int(number)] = needle
    if not bochs or bochs[-1] != "pentium: the run is over":
        fail("the run did not end normally; its last lines:\n  " + "\n  ".join(bochs[-5:] or text.splitlines()[-5:]))

    failures, used = [], 0
    for number, (seen, expected) in enumerate(zip(bochs, qemu)):
        if seen == expected:
            continue
        sweep = re.match(r"sweep (\d+) (.*)' (-?\d+)$", expected)
        if sweep and version == "2.7" and int(sweep.group(1)) in allowed and \
                seen == f"sweep {sweep.group(1)} {sweep.group(2)}' {allowed[int(sweep.group(1))]}":
            used += 1
            continue
        failures.append(f"line {number + 1}: Bochs '{seen}', qemu-i386 '{expected}'")
    if len(bochs) != len(qemu) + 1:  # the bare program's closing line is its own
        failures.append(f"{len(bochs)} lines from Bochs, {len(qemu)} (and the closing line) from qemu-i386")

    # The panel session, as tests/panelhost/check_session.py checks the panel host's.
    session = {line.split(":")[0][len("session "):]: line for line in bochs if line.startswith("session ")}
    expect = {
        "switched-off": ["hidden 111111", "| Campbell River |", "| WP    1 |"],
        "waypoint-0": ["hidden 000000", "| Campbell River |", "| NORAM NW |", "| WP    1 |", "| CANADA        "],
        "waypoint-1": ["| Comox |", "| WP    2 |"],
        "seattle-tacoma": ["| Seattle-Tacoma |", "|   0.0 NM |", "| NORAM NW |", "| WP  215 |"],
        "due-north": ["needle 0 ", "|    60 NM |"],
        "heading-270": ["needle 90 "],
        "heading-180": ["needle 180 "],
        "heading-90": ["needle 270 "],
        "next-region-and-group": ["hidden 000000", "| NORAM NC |", "| WP  252 |"],
        "switched-off-again": ["hidden 111111"],
    }
    for step, parts in expect.items():
        line = session.get(step, "")
        for part in parts:
            if part not in line:
                failures.append(f"session {step}: expected '{part}' in '{line}'")
    if "session click 38,95 x1: no hot spot" not in bochs:
        failures.append("session: the click on the letter R found a hot spot")

    for failure in failures[:20]:
        print(f"pentium: {failure}")
    if failures:
        fail(f"{len(failures)} differences from qemu-i386 and the session's expectations")
    sweeps = sum(1 for line in bochs if line.startswith("sweep "))
    print(f"pentium: Bochs {version}, {len(bochs)} lines equal to qemu-i386's ({sweeps} sweep points under fourteen "
          f"control words, {used} needle(s) allowed for Bochs 2.7's fpatan), {instructions(text)} guest instructions")


def check_invalid_opcode(bochs_path, gauge):
    text = open(bochs_path, errors="replace").read()
    fault = next((line for line in guest_lines(text) if line.startswith("fault:")), None)
    if fault is None or "vector 6 (invalid opcode)" not in fault or "quorin.gau + 0x" not in fault:
        fail(f"expected an invalid-opcode fault inside the DLL, saw: {fault or guest_lines(text)[-3:]}")
    rva = int(fault.rsplit("+ 0x", 1)[1], 16)
    dump = subprocess.run(["i686-w64-mingw32-objdump", "-p", gauge], capture_output=True, text=True).stdout
    base = int(re.search(r"^ImageBase\s+([0-9a-f]+)", dump, re.M).group(1), 16)
    symbols = subprocess.run(["i686-w64-mingw32-nm", "-n", "--defined-only", gauge], capture_output=True, text=True).stdout
    routine = None
    for line in symbols.splitlines():
        address, kind, name = line.split(maxsplit=2)
        if kind in "Tt" and int(address, 16) <= base + rva:
            routine = (name, base + rva - int(address, 16))
    if routine is None:
        fail(f"no routine of {gauge} holds RVA 0x{rva:x}")
    name = re.sub(r"@\d+$", "", routine[0][1:] if routine[0].startswith("__Z") else routine[0])
    name = subprocess.run(["c++filt"], input=name, capture_output=True, text=True).stdout.strip()
    listing = subprocess.run(["i686-w64-mingw32-objdump", "-d", "--no-show-raw-insn", f"--start-address={base + rva:#x}",
                              f"--stop-address={base + rva + 16:#x}", gauge], capture_output=True, text=True).stdout
    instruction = next((l.split(":", 1)[1].strip() for l in listing.splitlines() if re.match(r"^\s*[0-9a-f]+:", l)), "?")
    print(f"pentium: the SSE2 build stopped at an invalid opcode in {name} (+0x{routine[1]:x}): {instruction}; "
          f"{instructions(text)} guest instructions")


if __name__ == "__main__":
    if sys.argv[1] == "--same":
        check_same(*sys.argv[2:5])
    else:
        check_invalid_opcode(*sys.argv[2:4])
