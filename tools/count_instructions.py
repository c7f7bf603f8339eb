#!/usr/bin/env python3
"""Counts the instructions one refresh executes inside the shipped quorin.gau, and what they cost in
i486 clocks (tools/i486_clocks.py), and where they go.

Runs build/i386/quorin_instruction_count (bench/instruction_count.cpp) under qemu-i386 with one
instruction to a translation block and the execution log filtered to the addresses that matter:
the DLL, loaded at its preferred base; the tests' USER32 formatter (wsprintfA); the module's x87
routines; the honest floor's routines (bench/honest_floor.cpp, namespace honest_floor: its entry
points and what they call, not its preparation nor Refresh, which stands for the host's walk); and
the driver's phase marks. qemu logs one line per executed instruction there, so the counts are the same
on every run and every machine. Routines inside the DLL are named from quorin-symbols.gau, the same
link with its symbols kept. Each executed instruction is weighed by the i486 clock table, from its
disassembly; a conditional jump by whether the trace shows it taken (the next instruction logged
is not the one after it); a repeated string instruction by its starts and its iterations. An instruction the table does not hold ends the count.
Beside the ratio of the whole refresh to the floor it prints the ratio of their own code, without
wsprintfA, which both call with the same texts.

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

sys.dont_write_bytecode = True  # no __pycache__ beside the tools
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import i486_clocks  # noqa: E402

SELECTIONS = 3775
CALLBACKS = ["BearingCallback", "AirportNameCallback", "DistanceCallback", "RegionLabelCallback",
             "WaypointNumberCallback", "StateCountryLabelCallback"]
PHASES = {**{i + 1: name for i, name in enumerate(CALLBACKS)}, 7: "whole refresh", 8: "floor"}
CLASSES = ["transcendental", "x87", "integer"]
# A 66 MHz i486DX2, refreshing the gauge 18 times a second.
CLOCK_HZ, REFRESHES_PER_SECOND = 66e6, 18


def disassemble(tool, path, start=None, stop=None):
    """{address: (mnemonic, operands, code bytes)} of the code objdump finds in path (or between
    start and stop)."""
    command = [tool, "-d", "-w", path]
    if start is not None:
        command += [f"--start-address=0x{start:x}", f"--stop-address=0x{stop:x}"]
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    found = {}
    for line in out.splitlines():
        parts = line.split("\t")
        if len(parts) < 3 or not parts[0].strip().endswith(":"):
            continue
        address = int(parts[0].strip()[:-1], 16)
        code = bytes.fromhex(parts[1].replace(" ", ""))
        text = parts[2].split("#")[0].split("<")[0].strip().split(None, 1)
        if text:
            found[address] = (text[0], text[1].strip() if len(text) > 1 else "", code)
    return found


def clock_table(instructions):
    """{address: (class, name, (low, high)) or, for a conditional jump, (class, "jcc", (taken, not
    taken))}, and {address of a conditional jump: address of the next instruction}."""
    table, jumps = {}, {}
    for address, (mnemonic, operands, code) in instructions.items():
        try:
            table[address] = i486_clocks.clocks(mnemonic, operands, code)
        except KeyError as error:
            table[address] = ("unknown", str(error), (0, 0))
        if table[address][1] == "jcc":
            jumps[address] = address + len(code)
        elif table[address][1] == "rep":
            jumps[address] = address  # a repeat is the same address again; anything else starts it
    return table, jumps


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
    floor = [n for n in driver_symbols if "12honest_floor" in n
             and not any(w in n for w in ("Prepare", "RowAt", "Select", "Refresh", "Last"))]
    ranges += [(*driver_symbols[n], "floor") for n in floor]
    if not any(kind == "wsprintfA" for _, _, kind in ranges):
        sys.exit("count_instructions: the formatter's routines are not in the driver")
    if not floor:
        sys.exit("count_instructions: the honest floor's routines are not in the driver")

    instructions = disassemble("i686-w64-mingw32-objdump", module)
    for start, length, kind in ranges:
        if kind != "module":
            instructions.update(disassemble("objdump", driver, start, start + length))
    weights, jumps = clock_table(instructions)
    # The driver's routines by name too, for the floor's breakdown.
    routines += sorted((address, name) for name, (address, _) in driver_symbols.items()
                       if any(start <= address < start + length for start, length, kind in ranges if kind != "module"))
    routines.sort()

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
        taken = collections.defaultdict(collections.Counter)
        phase, rest, last = 0, b"", None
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
                    run = pcs[start:i]
                    per_phase[phase].update(run)
                    previous = [last] + run[:-1] if start == 0 else pcs[start - 1:i - 1]
                    counter = taken[phase]
                    for a, b in zip(previous, run):
                        if a in jumps and b != jumps[a]:
                            counter[a] += 1
                    if i < len(pcs):
                        phase += 1
                    start = i
                if pcs:
                    last = pcs[-1]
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

    unknown = sorted({weights[pc][1] for number in PHASES for pc in per_phase[number]
                      if pc in weights and weights[pc][0] == "unknown"})
    if unknown:
        sys.exit("count_instructions: executed instructions the i486 clock table does not hold: " + "; ".join(unknown))

    def cost(number, pc, n):
        """(class, low, high) clocks of n executions of pc in phase number."""
        kind, name, (a, b) = weights[pc]
        if name == "jcc":
            t = taken[number][pc]
            return kind, a * t + b * (n - t), a * t + b * (n - t)
        if name == "rep":
            starts = taken[number][pc]
            return kind, a * starts + b * n, a * starts + b * n
        return kind, a * n, b * n

    def part(kind):
        return "module" if kind == "module" else "wsprintfA" if kind == "wsprintfA" else "floor"

    results, clocks, classes = {}, {}, {}
    where = {7: collections.Counter(), 8: collections.Counter()}
    where_clocks = {7: collections.defaultdict(lambda: [0, 0]), 8: collections.defaultdict(lambda: [0, 0])}
    for number, name in PHASES.items():
        counts = collections.Counter()
        low, high = collections.Counter(), collections.Counter()
        by_class = {c: [0, 0] for c in CLASSES}
        for pc, n in per_phase[number].items():
            kind = category(pc)
            if kind == "mark" or kind is None:
                continue
            counts[part(kind)] += n
            k, a, b = cost(number, pc, n)
            low[part(kind)] += a
            high[part(kind)] += b
            by_class[k][0] += a
            by_class[k][1] += b
            if number in where:
                routine_name = routine(pc) if kind in ("module", "floor") else kind
                where[number][routine_name] += n
                where_clocks[number][routine_name][0] += a
                where_clocks[number][routine_name][1] += b
        results[name] = {k: v / SELECTIONS for k, v in counts.items()}
        clocks[name] = {k: [low[k] / SELECTIONS, high[k] / SELECTIONS] for k in low}
        classes[name] = {k: [v[0] / SELECTIONS, v[1] / SELECTIONS] for k, v in by_class.items()}

    names = demangle(list(where[7]) + list(where[8]))

    def mid(pair):
        return (pair[0] + pair[1]) / 2

    def total(name):
        parts = clocks[name]
        return [sum(v[0] for v in parts.values()), sum(v[1] for v in parts.values())]

    refresh, floor_counts = results["whole refresh"], results["floor"]
    refresh_total = refresh.get("module", 0) + refresh.get("wsprintfA", 0)
    floor_total = floor_counts.get("floor", 0) + floor_counts.get("x87 routines", 0) + floor_counts.get("wsprintfA", 0)
    refresh_clocks, floor_clocks = total("whole refresh"), total("floor")
    ratio = mid(refresh_clocks) / mid(floor_clocks)
    # Own code: without wsprintfA, which both must call with the same texts.
    own_clocks = mid(clocks["whole refresh"]["module"]), mid(clocks["floor"]["floor"])
    own_ratio = own_clocks[0] / own_clocks[1]

    print(f"(a) i486 clocks per call, the mean over all {SELECTIONS} selections (tools/i486_clocks.py: Intel's "
          "clock counts, the midpoint of each range; low to high ends beside):")
    print(f"    {'':28s}{'in quorin.gau':>14s}{'in wsprintfA':>14s}{'total':>9s}{'low':>8s}{'high':>8s}"
          f"{'transc.':>9s}{'x87':>7s}{'integer':>9s}")

    def clock_row(label, name, own):
        c = clocks[name]
        t = total(name)
        cls = classes[name]
        print(f"    {label:28s}{mid(c.get(own, [0, 0])):14.1f}{mid(c.get('wsprintfA', [0, 0])):14.1f}{mid(t):9.1f}"
              f"{t[0]:8.1f}{t[1]:8.1f}{mid(cls['transcendental']):9.1f}{mid(cls['x87']):7.1f}{mid(cls['integer']):9.1f}")

    for name in CALLBACKS + ["whole refresh"]:
        clock_row(name, name, "module")
    clock_row("floor (own code)", "floor", "floor")
    print(f"    whole refresh against the floor, in clocks: {ratio:.2f}; own code (without wsprintfA) against "
          f"the floor's own code: {own_ratio:.2f}")
    share = mid(refresh_clocks) * REFRESHES_PER_SECOND / CLOCK_HZ
    print(f"    on a 66 MHz 486 at {REFRESHES_PER_SECOND} refreshes a second: {100 * share:.3f} % of the processor "
          f"(the floor {100 * mid(floor_clocks) * REFRESHES_PER_SECOND / CLOCK_HZ:.3f} %)")
    for number, label in ((7, "a refresh's"), (8, "the floor's")):
        print(f"    where {label} clocks go, per selection (instructions beside):")
        for routine_name, pair in sorted(where_clocks[number].items(), key=lambda item: -mid(item[1])):
            print(f"    {mid(pair) / SELECTIONS:10.1f}  {where[number][routine_name] / SELECTIONS:8.1f}  "
                  f"{names.get(routine_name, routine_name)}")

    print(f"(b) instructions executed, per call, the mean over all {SELECTIONS} selections (qemu-i386, "
          "the shipped quorin.gau at its preferred base):")
    print(f"    {'':28s}{'in quorin.gau':>14s}{'in wsprintfA':>14s}{'total':>9s}")
    for name in CALLBACKS + ["whole refresh"]:
        r = results[name]
        print(f"    {name:28s}{r.get('module', 0):14.1f}{r.get('wsprintfA', 0):14.1f}"
              f"{r.get('module', 0) + r.get('wsprintfA', 0):9.1f}")
    own = floor_counts.get("floor", 0) + floor_counts.get("x87 routines", 0)
    print(f"    {'floor':28s}{own:14.1f}{floor_counts.get('wsprintfA', 0):14.1f}{floor_total:9.1f}")
    own_instructions = refresh.get("module", 0) / own
    print(f"    whole refresh against the floor, in instructions: {refresh_total / floor_total:.2f}; own code "
          f"(without wsprintfA) against the floor's own code: {own_instructions:.2f}")
    if json_path:
        with open(json_path, "w") as out:
            json.dump({"per_call": results, "clocks_per_call": clocks, "clocks_by_class": classes,
                       "refresh_by_routine": {names.get(k, k): v / SELECTIONS for k, v in where[7].items()},
                       "refresh_clocks_by_routine": {names.get(k, k): mid(v) / SELECTIONS for k, v in where_clocks[7].items()},
                       "floor_clocks_by_routine": {names.get(k, k): mid(v) / SELECTIONS for k, v in where_clocks[8].items()},
                       "ratio": refresh_total / floor_total, "clock_ratio": ratio,
                       "own_ratio": own_instructions, "own_clock_ratio": own_ratio}, out, indent=1, sort_keys=True)


if __name__ == "__main__":
    main()
