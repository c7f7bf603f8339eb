# The sanitize tier (QUORIN_SANITIZE, build/sanitize): the unit tests and both fuzz corpora
# replayed with AddressSanitizer and UndefinedBehaviorSanitizer over everything, GoogleTest
# included. What it proves: no test and no committed fuzz input reads or writes out of bounds or
# hits undefined behaviour; any report ends the run.
add_test(NAME native_tests COMMAND quorin_native_tests)
add_gauge_fuzz_target()
add_commands_fuzz_target()
