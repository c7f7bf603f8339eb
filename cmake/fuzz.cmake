# The fuzzing build (clang with QUORIN_FUZZ, make fuzz: build/fuzz): the two fuzz targets linked
# with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, and nothing else. What it
# proves, over a bounded campaign (tools/fuzz.sh): no input a host or a script can hand the gauge
# or the panel host's parser makes either read or write out of bounds or hit undefined behaviour.
add_gauge_fuzz_target()
add_commands_fuzz_target()
