#!/usr/bin/env bash
# Weighs what a refresh executes inside the shipped quorin.gau in i486 clocks (tools/i486_clocks.py)
# against the honest floor (bench/honest_floor.h), counts its instructions, times the element
# callbacks, and reports the module's size against the data it carries.
# Reads: build/quorin.gau and build/quorin-symbols.gau, the 32-bit build's counting driver
# (build/i386/quorin_instruction_count), which `make bench` builds first, and that tree's
# CMakeCache.txt; the sources (built natively into build/bench), build/quorin_dll_bench.exe (built
# here where it runs), resources/*.bmp. Writes: build/bench/, build/bench/instructions.json and
# build/bench/results.json; the report on standard output. Fails when a benchmark cannot be built
# or run, or the module has debug sections.
# The instructions are counted under qemu-i386 on every machine (the same count everywhere); the
# callbacks are timed in the native build, and through the DLL under Wine where the kernel runs
# 32-bit programs itself, as build/i386 was configured (its CMakeCache.txt names no emulator;
# emulated, timings would mean nothing).
# Usage: tools/bench.sh (from anywhere; `make bench` runs it after building the module)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bench_dir=build/bench
module=build/quorin.gau
results=$bench_dir/results.json

mkdir -p "$bench_dir"
echo "bench: counting the instructions of every callback in quorin.gau and the floor, weighed in i486 clocks (qemu-i386)"
counts=$(python3 tools/count_instructions.py build/i386/quorin_instruction_count "$module" build/quorin-symbols.gau \
    build/i386/libquorin_logic.a --json "$bench_dir/instructions.json")

cmake -S . -B "$bench_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$bench_dir" -j"$(nproc)" --target quorin_bench >/dev/null ||
    { echo "bench: quorin_bench did not build (is libbenchmark-dev installed? tools/setup.sh installs it)" >&2; exit 1; }
[ -x "$bench_dir/quorin_bench" ] || { echo "bench: CMake found no Google Benchmark" >&2; exit 1; }

echo "bench: timing the callbacks (native build, median of 9 runs, interleaved)"
"$bench_dir/quorin_bench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$results"

dll_timing=""
if grep -qx 'CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=' build/i386/CMakeCache.txt; then
    echo "bench: timing the whole refresh through quorin.gau under Wine"
    cmake --build build --target quorin_dll_bench >/dev/null
    dll_timing=$(tools/wine-run.sh build/quorin_dll_bench.exe "$module")
fi

sections=$(i686-w64-mingw32-objdump -h "$module")
if grep '\.debug' <<<"$sections" >&2; then
    echo "bench: $module has the debug sections above" >&2
    exit 1
fi

# The i486 clocks and the instructions first, then the native timings and the size.
echo "$counts"
python3 - "$results" "$module" "$dll_timing" resources/*.bmp <<'EOF'
import json, os, sys

results, module, dll_timing, bitmaps = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
report = json.load(open(results))
medians = {b["run_name"]: b for b in report["benchmarks"] if b.get("aggregate_name") == "median"}

def ns(name):
    b = medians[name]
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
    return b["cpu_time"] * scale

print("(c) per callback, timed in the native build (x86-64, SSE), the selection stepping through all 3775 waypoints:")
callbacks = ["BearingCallback", "AirportNameCallback", "DistanceCallback", "RegionLabelCallback",
             "WaypointNumberCallback", "StateCountryLabelCallback"]
for name in callbacks:
    print(f"    {name:28s}{ns(name):8.1f} ns")
print(f"    {'sum of the six':28s}{sum(ns(n) for n in callbacks):8.1f} ns")
print("    lookups at the first and the last waypoint:")
for name in ["RegionLookupAt", "GroupLookupAt"]:
    print(f"    {name:28s}{ns(name + '/0'):8.1f} ns at 0   {ns(name + '/3774'):8.1f} ns at 3774")

refresh, floor = ns("WholeRefresh"), ns("Floor")
print("(d) whole refresh against the native floor (the C library's 2 cos, sqrt, atan2, and 2 formatted writes; not the honest floor of (a)):")
print(f"    whole refresh {refresh:.1f} ns, floor {floor:.1f} ns, ratio {refresh / floor:.2f}")

if dll_timing:
    words = dll_timing.split()
    dll_refresh, dll_floor = float(words[1]), float(words[3])
    print("(d') the same through quorin.gau under Wine (x87, the module's own control word):")
    print(f"    whole refresh {dll_refresh:.1f} ns, floor {dll_floor:.1f} ns, ratio {dll_refresh / dll_floor:.2f}")
else:
    print("(d') through quorin.gau under Wine: not timed, this kernel runs 32-bit programs only emulated")

positions = int(report["context"]["position_table_bytes"])
rows = int(report["context"]["row_table_bytes"])  # WaypointRowTable, database/waypoint_rows.cpp
names = int(report["context"]["name_table_bytes"])
bitmap_bytes = sum(os.path.getsize(b) - 14 for b in bitmaps)
data = positions + rows + names + bitmap_bytes
size = os.path.getsize(module)
print(f"(e) {module}: {size} bytes against {data} bytes of data it must carry")
print(f"    position tables {positions}, per-row constants {rows}, name table {names}, bitmaps {bitmap_bytes} "
      f"({', '.join(os.path.basename(b) for b in bitmaps)})")
print(f"    ratio {size / data:.3f}; {size - data} bytes beyond the data")
print("    no debug sections")
EOF
