#!/usr/bin/env python3
"""Counts the instructions one refresh executes inside the shipped quorin.gau, and where they go.

Runs build/i386/quorin_instruction_count (bench/instruction_count.cpp) under qemu-i386 with one
instruction to a translation block and the execution log filtered to the addresses that matter:
the DLL, loaded at its preferred base; the tests' USER32 formatter (wsprintfA); the module's x87
routines as the floor calls them; and the driver's phase marks. qemu logs one line per executed
instruction there, so the counts are the same on every run and every machine. Routines inside the
DLL are named from quorin-symbols.gau, the same link with its symbols kept.

Reads: the driver, build/quorin.gau, build/quorin-symbols.gau, the i386 build's libquorin_logic.a.
Writes: the report on standard output and, with --json FILE, the counts as JSON.
Usage: tools/count_instructions.py DRIVER MODULE SYMBOLS_MODULE LOGIC_ARCHIVE [--json FILE]
"""
import bisect
import collections
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import threading

SELECTIONS = 3775
CALLBACKS = ["BearingCallback", "AirportNameCallback", "DistanceCallback", "RegionLabelCallback",
             "WaypointNumberCallback", "StateCountryLabelCallback"]
PHASES = {**{i + 1: name for i, name in enumerate(CALLBACKS)}, 7: "whole refresh", 8: "floor"}


def pe_layout(path):
    """ImageBase, SizeOfImage and {section name: (rva, virtual size)} of a PE32 file."""
    data = open(path, "rb").read()
    nt = struct.unpack_from("<I", data, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<2xH12xH", data, nt + 4)
    optional = nt + 24
    image_base, size_of_image = struct.unpack_from("<I", data, optional + 28)[0], struct.unpack_from("<I", data, optional + 56)[0]
    layout = {}
    for i in range(sections):
        header = optional + optional_size + 40 * i
        name = data[header:header + 8].rstrip(b"\0").decode()
        virtual_size, rva = struct.unpack_from("<II", data, header + 8)
        layout[name] = (rva, virtual_size)
    return image_base, size_of_image, layout


def symbols(tool, path):
    """(address, size or None, name, type) of every defined symbol, in address order."""
    out = subprocess.run([tool, "-n", "-S", "--defined-only", path], capture_output=True, text=True, check=True).stdout
    found = []
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 4:
            found.append((int(parts[0], 16), int(parts[1], 16), parts[3], parts[2]))
        elif len(parts) == 3:
            found.append((int(parts[0], 16), None, parts[2], parts[1]))
    return found


def archive_members(archive, members):
    """The function names each named member of the archive defines."""
    out = subprocess.run(["nm", "--defined-only", archive], capture_output=True, text=True, check=True).stdout
    names, member = set(), None
    for line in out.splitlines():
        if line.endswith(":"):
            member = line[:-1]
        elif member in members and len(line.split()) == 3 and line.split()[1] in "Tt":
            name = line.split()[2]
            if not name.startswith((".L", "__x86.get_pc_thunk")):  # labels; a helper every routine shares
                names.add(name)
    return names


def demangle(names):
    """Readable names: MinGW's symbols carry one more leading underscore and __stdcall's @bytes."""
    plain = [re.sub(r"@\d+$", "", name[1:] if name.startswith("__Z") else name) for name in names]
    out = subprocess.run(["c++filt"], input="\n".join(plain), capture_output=True, text=True, check=True).stdout
    return dict(zip(names, out.splitlines()))


def main():
    args = sys.argv[1:]
    json_path = None
    if "--json" in args:
        json_path = args[args.index("--json") + 1]
        del args[args.index("--json"):args.index("--json") + 2]
    driver, module, symbols_module, archive = args

    base, size, layout = pe_layout(module)
    symbols_base, _, symbols_layout = pe_layout(symbols_module)
    if layout != symbols_layout:
        sys.exit("count_instructions: quorin-symbols.gau is not laid out as quorin.gau; rebuild both")
    # The DLL's routines by address at its preferred base, where the driver loads it.
    routines = sorted((address - symbols_base + base, name) for address, _, name, kind in
                      symbols("i686-w64-mingw32-nm", symbols_module) if kind in "Tt")

    driver_symbols = {name: (address, length) for address, length, name, kind in symbols("nm", driver)
                      if kind in "Tt" and length}
    formatter = archive_members(archive, {"format.cpp.o", "system_format.cpp.o"})
    x87 = archive_members(archive, {"ieee_arithmetic.cpp.o"})
    mark = driver_symbols["_Z9PhaseMarki"][0]
    ranges = [(base, size, "module")] + [(mark, driver_symbols["_Z9PhaseMarki"][1], "mark")]
    ranges += [(*driver_symbols[n], "wsprintfA") for n in formatter if n in driver_symbols]
    ranges += [(*driver_symbols[n], n) for n in x87 if n in driver_symbols]
    if not any(kind == "wsprintfA" for _, _, kind in ranges):
        sys.exit("count_instructions: the formatter's routines are not in the driver")

    with tempfile.TemporaryDirectory() as folder:
        fifo = os.path.join(folder, "trace")
        os.mkfifo(fifo)
        command = ["qemu-i386-static", "-singlestep", "-d", "exec,nochain",
                   "-dfilter", ",".join(f"0x{start:x}+0x{length:x}" for start, length, _ in ranges),
                   "-D", fifo, driver, module]
        driver_output = []
        process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        reader = threading.Thread(target=lambda: driver_output.append(process.stdout.read()))
        reader.start()
        per_phase = collections.defaultdict(collections.Counter)
        phase, rest = 0, b""
        pattern = re.compile(rb"\[[0-9a-f]+/([0-9a-f]+)/")
        with open(fifo, "rb") as trace:
            while chunk := trace.read(1 << 22):
                chunk = rest + chunk
                cut = chunk.rfind(b"\n") + 1
                chunk, rest = chunk[:cut], chunk[cut:]
                pcs = [int(pc, 16) for pc in pattern.findall(chunk)]
                marks = [i for i, pc in enumerate(pcs) if pc == mark]
                start = 0
                for i in marks + [len(pcs)]:
                    per_phase[phase].update(pcs[start:i])
                    if i < len(pcs):
                        phase += 1
                    start = i
        reader.join()
        if process.wait() != 0:
            sys.exit(f"count_instructions: the driver failed under qemu ({process.returncode})")
    if not driver_output[0].startswith(f"module 0x{base:x} "):
        sys.exit(f"count_instructions: the driver did not load the DLL at its preferred base: {driver_output[0]!r}")

    def category(pc):
        for start, length, kind in ranges:
            if start <= pc < start + length:
                return kind
        return None

    starts = [address for address, _ in routines]

    def routine(pc):
        return routines[bisect.bisect_right(starts, pc) - 1][1]

    results = {}
    where = collections.Counter()
    for number, name in PHASES.items():
        counts = collections.Counter()
        for pc, n in per_phase[number].items():
            kind = category(pc)
            if kind == "mark":
                continue
            counts["module" if kind == "module" else "wsprintfA" if kind == "wsprintfA" else "x87 routines"] += n
            if number == 7:
                where[routine(pc) if kind == "module" else kind] += n
        results[name] = {k: v / SELECTIONS for k, v in counts.items()}

    names = demangle(list(where))
    refresh, floor = results["whole refresh"], results["floor"]
    refresh_total = refresh.get("module", 0) + refresh.get("wsprintfA", 0)
    floor_total = floor.get("x87 routines", 0) + floor.get("wsprintfA", 0)
    print(f"(d) instructions executed, per call, the mean over all {SELECTIONS} selections (qemu-i386, "
          "the shipped quorin.gau at its preferred base):")
    print(f"    {'':28s}{'in quorin.gau':>14s}{'in wsprintfA':>14s}{'total':>9s}")
    for name in CALLBACKS + ["whole refresh"]:
        r = results[name]
        print(f"    {name:28s}{r.get('module', 0):14.1f}{r.get('wsprintfA', 0):14.1f}"
              f"{r.get('module', 0) + r.get('wsprintfA', 0):9.1f}")
    print(f"    {'floor':28s}{floor.get('x87 routines', 0):14.1f}{floor.get('wsprintfA', 0):14.1f}{floor_total:9.1f}"
          "   (the module's cosine twice, square root, arc tangent; two formatted texts)")
    print(f"    whole refresh against the floor: {refresh_total / floor_total:.2f}")
    print("    where a refresh's instructions go, per selection:")
    for name, n in where.most_common():
        print(f"    {n / SELECTIONS:10.1f}  {names.get(name, name)}")
    if json_path:
        with open(json_path, "w") as out:
            json.dump({"per_call": results, "refresh_by_routine": {names.get(k, k): v / SELECTIONS for k, v in where.items()},
                       "ratio": refresh_total / floor_total}, out, indent=1, sort_keys=True)


if __name__ == "__main__":
    main()
