# The cross build's Windows tier (CTest label windows): the Windows test program, the module's
# logic linked in and the built quorin.gau loaded as the simulator loads it, and the panel host
# (panelhost/, its own CMakeLists.txt) with its session, window, terminal and broken-gauge tests.
# What it proves: the shipped DLL behaves under Wine (emulated where the kernel refuses 32-bit
# programs) as the simulator's panel system would see it.
# The tier's time limits add up to 42 minutes, within CI's 90 with the rest of make test whatever
# hangs (its measured times: tests/README.md). Wine's prefix is made or copied first, within its
# own limit (WINE_PREFIX_SECONDS, tools/wine-run.sh), which no test's limit cuts short.
add_test(NAME wine_prefix COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-run.sh --prepare)
set_tests_properties(wine_prefix PROPERTIES LABELS windows FIXTURES_SETUP wine TIMEOUT 0)

# The Windows test program, where GoogleTest is installed (QUORIN_TESTS).
if(QUORIN_TESTS)
    file(GLOB WINDOWS_TEST_SOURCES CONFIGURE_DEPENDS tests/windows/*.cpp)
    add_executable(quorin_tests ${UNIT_TEST_SOURCES} ${WINDOWS_TEST_SOURCES} tests/user32/format.cpp
        $<TARGET_OBJECTS:quorin_objects>)
    target_include_directories(quorin_tests PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(quorin_tests PRIVATE ${WARNING_OPTIONS} ${TEST_ARCH_OPTIONS})
    target_compile_definitions(quorin_tests PRIVATE QUORIN_GAU_PATH="quorin.gau"
        QUORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_link_options(quorin_tests PRIVATE -static)
    target_link_libraries(quorin_tests PRIVATE gtest gtest_main user32)
    add_dependencies(quorin_tests quorin)
    add_test(NAME windows_tests COMMAND quorin_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(windows_tests PROPERTIES LABELS windows FIXTURES_REQUIRED wine TIMEOUT 600)
endif()

add_subdirectory(panelhost)
