# The native tier (build/native): the unit tests under this machine's own compiler, the same suite
# on this processor's own x87, and the checks that the committed generated files are what their
# generators make. What it proves: the module's logic is right in IEEE double, its x87 arithmetic
# is right on a real processor, and the tables, rows and bitmaps in the tree are reproducible.
add_test(NAME native_tests COMMAND quorin_native_tests)

# The module's arithmetic on this processor's own x87 (x87 instructions run in 64-bit programs
# too): its fcos, fpatan and fsqrt, which qemu-user replaces with the C library's, and its
# faults on a pending unmasked exception, which qemu-user never raises. The same suite, the
# module's sources built with -mfpmath=387 and the scope that sets the control word.
add_module_logic(quorin_logic_x87 -mfpmath=387 -fno-math-errno -O2)
target_compile_definitions(quorin_logic_x87 PUBLIC QUORIN_X87_ARITHMETIC)
add_executable(quorin_x87_native_tests ${UNIT_TEST_SOURCES})
target_compile_definitions(quorin_x87_native_tests PRIVATE QUORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(quorin_x87_native_tests PRIVATE quorin_logic_x87 gtest gtest_main)
add_test(NAME x87_native_tests COMMAND quorin_x87_native_tests)

# The committed generated data is what its generators make (the airport check needs the npm
# package installed, and skips otherwise).
add_test(NAME waypoint_tables_reproducible
    COMMAND ${CMAKE_SOURCE_DIR}/tools/airports/check_generated.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(waypoint_tables_reproducible PROPERTIES SKIP_RETURN_CODE 77)
# The same tables and the plain database held to the digest the generator wrote with them, on every
# machine: a hand edit fails even where the npm package cannot be installed.
add_test(NAME waypoint_tables_digest
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/airports/generate.py --root ${CMAKE_SOURCE_DIR} --check-digest)
add_test(NAME makefile_reconfigures
    COMMAND ${CMAKE_SOURCE_DIR}/tests/buildsystem/check_makefile_reconfigures.sh ${CMAKE_SOURCE_DIR})
# A Wine prefix whose making does not finish (past its limit, stopped, or its run killed) leaves
# nothing that blocks or misleads a later run: stand-ins for Wine's commands, no Wine needed.
add_test(NAME wine_prefix_making
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/buildsystem/check_wine_prefix_making.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(wine_prefix_making PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
# Wine's 32-bit programs sent to qemu-user by a namespace's own binfmt_misc where one can be, else
# by the machine's, named when it is gone: judged in stand-ins for a new machine.
add_test(NAME emulate_i386
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/buildsystem/check_emulate_i386.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(emulate_i386 PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME waypoint_rows_reproducible
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/generate_waypoint_rows.py --root ${CMAKE_SOURCE_DIR} --check)
add_test(NAME bitmaps_reproducible COMMAND ${CMAKE_SOURCE_DIR}/tools/check_bitmaps.sh ${CMAKE_SOURCE_DIR})
# The Markdown pages name only files, folders and headings that exist, and their commands run as
# written when copied from the raw page (tools/check_doc_paths.py).
add_test(NAME docs_name_existing_paths COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/check_doc_paths.py ${CMAKE_SOURCE_DIR})
# make test's verdict on a tier refuses one that ran nothing or fewer tests than its tree lists.
add_test(NAME tier_judgement COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/buildsystem/check_tier_judgement.py ${CMAKE_SOURCE_DIR})
