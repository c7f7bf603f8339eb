# The i386 tier (toolchain cmake/linux-i386.cmake, build/i386): the unit tests with the module's own
# x87 code generation, and the shipped quorin.gau, made by the cross build, loaded by our own PE
# loader (tests/loader/) into a 32-bit Linux program. What it proves: the module's x87 arithmetic
# passes the same suite as IEEE double, and the very bytes we ship load, link their imports and
# run their panel cycle.
# Every 32-bit program runs under the tree's CMAKE_CROSSCOMPILING_EMULATOR (qemu-i386-static, or
# nothing where the kernel runs them itself): CTest puts it before a test whose command is a
# target, and a test that goes through a script hands it to the script, before the program.
if(CMAKE_CROSSCOMPILING_EMULATOR)
    message(STATUS "32-bit programs run under ${CMAKE_CROSSCOMPILING_EMULATOR}: "
        "this kernel does not run them itself")
else()
    message(STATUS "32-bit programs run natively: this kernel runs them itself")
endif()
add_test(NAME x87_tests COMMAND quorin_native_tests)

# The tests that load the module under Wine, built from the same sources over the loader's
# stand-in for <windows.h>, and the loader's own. The modules come from the cross build's folder
# this tree was configured with (make passes its BUILD), one home for all of them.
set(QUORIN_CROSS_BUILD ${CMAKE_SOURCE_DIR}/build CACHE PATH "The cross build's folder, which holds the modules")
set(QUORIN_GAU ${QUORIN_CROSS_BUILD}/quorin.gau)
add_library(pe_loader STATIC tests/loader/pe_image.cpp tests/loader/offered_imports.cpp tests/loader/windows_loader.cpp)
target_include_directories(pe_loader BEFORE PUBLIC tests/loader/include tests/loader)
target_link_libraries(pe_loader PUBLIC quorin_logic)
file(GLOB WINDOWS_TEST_SOURCES CONFIGURE_DEPENDS tests/windows/*.cpp)
add_executable(quorin_loaded_tests ${WINDOWS_TEST_SOURCES} tests/loader/pe_loader_test.cpp
    ${TEST_SUPPORT_SOURCES})
target_compile_options(quorin_loaded_tests PRIVATE ${TEST_ARCH_OPTIONS})
target_compile_definitions(quorin_loaded_tests PRIVATE QUORIN_GAU_PATH="${QUORIN_GAU}"
    QUORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(quorin_loaded_tests PRIVATE pe_loader gtest gtest_main)
add_test(NAME loaded_module_tests COMMAND quorin_loaded_tests)

# make demo's readouts: the shipped gauge through the loader, without Wine, on any machine.
add_executable(loaded_demo tools/demo/loaded_demo.cpp panelhost/commands.cpp panelhost/flight_readout.cpp ${STAND_IN_HOST_SOURCES})
target_compile_options(loaded_demo PRIVATE ${TEST_ARCH_OPTIONS} ${WARNING_OPTIONS})
target_link_libraries(loaded_demo PRIVATE pe_loader)
add_test(NAME loaded_demo_flight COMMAND ${CMAKE_SOURCE_DIR}/tests/panelhost/check_loaded_demo.sh
    ${QUORIN_GAU} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:loaded_demo>)
# The package's airport list and database against every waypoint the shipped gauge's face shows
# and the tables it holds, and README.TXT's long-leg example against the gauge's own readout (the
# emulator as an option: without it, the scripts read the tree's cache, as when run by hand).
add_test(NAME airport_list_matches_gauge COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/dist/check_airport_list.py
    $<TARGET_FILE:loaded_demo> ${QUORIN_GAU} ${CMAKE_SOURCE_DIR} "--emulator=${CMAKE_CROSSCOMPILING_EMULATOR}")
add_test(NAME readme_long_leg_matches_gauge COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/dist/check_long_leg.py
    $<TARGET_FILE:loaded_demo> ${QUORIN_GAU} ${CMAKE_SOURCE_DIR} "--emulator=${CMAKE_CROSSCOMPILING_EMULATOR}")

# The gauge fuzzer's corpus through the module's own x87 code generation.
add_gauge_fuzz_target()
