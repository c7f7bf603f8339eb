#!/usr/bin/env bash
# Fuzzes the gauge's surface and the panel host's parser with libFuzzer (clang, AddressSanitizer
# and UndefinedBehaviorSanitizer; build/fuzz), both at once, for a bounded time, starting from the
# committed corpora and seeds; or, with --merge, adds what the campaigns found to the committed
# corpora, keeping only inputs that reach something the others do not.
# Reads: tests/fuzz/seeds/, tests/fuzz/corpus/, FUZZ_SECONDS (per target, 60 unless set).
# Writes: build/fuzz/ (the fuzzers, their working corpora in build/fuzz/corpus/, crash inputs in
# build/fuzz/crashes/); with --merge, tests/fuzz/corpus/.
# Usage: tools/fuzz.sh [--merge]   (make fuzz, make fuzz-merge)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build/fuzz
targets=(gauge commands)

[ -f "$build/Makefile" ] ||
    cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUORIN_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target gauge_fuzzer commands_fuzzer >/dev/null

if [ "${1:-}" = --merge ]; then
    for target in "${targets[@]}"; do
        merged=$(mktemp -d)
        "$build/${target}_fuzzer" -merge=1 "$merged" "tests/fuzz/corpus/$target" "$build/corpus/$target" \
            "tests/fuzz/seeds/$target" 2>&1 | grep -E '^MERGE-OUTER: [0-9]+ new files' || true
        rm -rf "tests/fuzz/corpus/$target"
        mv "$merged" "tests/fuzz/corpus/$target"
        chmod 755 "tests/fuzz/corpus/$target"
        echo "fuzz: tests/fuzz/corpus/$target now holds $(ls "tests/fuzz/corpus/$target" | wc -l) inputs," \
             "$(cat "tests/fuzz/corpus/$target"/* | wc -c) bytes"
    done
    exit 0
fi

seconds=${FUZZ_SECONDS:-60}
mkdir -p "$build/crashes"
echo "fuzz: $seconds seconds for each of ${targets[*]}, side by side"
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target"
    "$build/${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$target-" "$build/corpus/$target" \
        "tests/fuzz/corpus/$target" "tests/fuzz/seeds/$target" >"$build/$target.log" 2>&1 &
done
status=0
wait || status=$?
for target in "${targets[@]}"; do
    echo "fuzz: $target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$build/$target.log" | tail -1)"
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$build/$target.log" | sed 's/^/    /'
    grep -E 'broke:|ERROR: (AddressSanitizer|libFuzzer)|runtime error' "$build/$target.log" | head -3 | sed 's/^/    /' || true
done
crashes=$(ls "$build/crashes" 2>/dev/null | wc -l)
echo "fuzz: the new inputs are in $build/corpus/; 'make fuzz-merge' adds those that reach something new to"
echo "      tests/fuzz/corpus/ (minimised), for make test to replay. Crash inputs: $crashes in $build/crashes/;"
echo "      replay one with build/sanitize/TARGET_fuzzer_replay FILE, and commit it to the corpus once mended."
[ "$status" = 0 ] && [ "$crashes" = 0 ]
