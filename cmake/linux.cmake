# What every Linux build shares: the module's sources as a library (quorin_logic) with the tests'
# wsprintfA, the helpers that add fuzz targets, and, in every Linux build but the fuzzing one, the
# unit-test program (quorin_native_tests) that the native, sanitize and i386 tiers each run.
# Natively that is x86-64 with SSE; with toolchain cmake/linux-i386.cmake a 32-bit program with the
# module's own code generation, which runs the x87 arithmetic where Wine cannot. The host's 32-bit
# record layout is checked by the cross build's compiler.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(STDCALL_DEFINITIONS "__stdcall=__attribute__((stdcall))" "__cdecl=__attribute__((cdecl))")
else()
    set(STDCALL_DEFINITIONS __stdcall= __cdecl=)
endif()
# The module's sources with the tests' wsprintfA, compiled with the options given.
function(add_module_logic name)
    add_library(${name} STATIC ${MODULE_SOURCES} tests/native/system_format.cpp tests/user32/format.cpp)
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${name} PUBLIC ${WARNING_OPTIONS} -Wno-attributes PRIVATE -fno-exceptions -fno-rtti ${ARGN})
    target_compile_definitions(${name} PUBLIC ${STDCALL_DEFINITIONS})
endfunction()
add_module_logic(quorin_logic ${MODULE_ARCH_OPTIONS})

# The fuzz targets (tests/fuzz/): the gauge's surface as a host reaches it, and the panel host's
# command line and script parser. Built for libFuzzer with QUORIN_FUZZ (cmake/fuzz.cmake); in the
# other builds that add them, a program that replays the committed corpus, and leaves no file
# behind (run by the script under the tree's emulator, if it has one: cmake/linux-i386.cmake).
function(add_fuzz_target name corpus)
    set(target ${name})
    if(NOT QUORIN_FUZZ)
        set(target ${name}_replay)
    endif()
    add_executable(${target} ${ARGN})
    if(QUORIN_FUZZ)
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    else()
        target_sources(${target} PRIVATE tests/fuzz/replay_main.cpp)
        add_test(NAME ${name}_corpus COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_leaves_nothing.sh
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}>
            ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/${corpus} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${corpus})
    endif()
    target_compile_options(${target} PRIVATE ${TEST_ARCH_OPTIONS})
    target_link_libraries(${target} PRIVATE quorin_logic)
    set(FUZZ_TARGET ${target} PARENT_SCOPE)
endfunction()
function(add_gauge_fuzz_target)
    add_fuzz_target(gauge_fuzzer gauge tests/fuzz/gauge_fuzzer.cpp ${STAND_IN_HOST_SOURCES})
endfunction()
function(add_commands_fuzz_target)
    add_fuzz_target(commands_fuzzer commands tests/fuzz/commands_fuzzer.cpp panelhost/commands.cpp
        stand_in_host/script_commands.cpp)
    # The parser's one Windows name.
    target_compile_definitions(${FUZZ_TARGET} PRIVATE _stricmp=strcasecmp)
endfunction()

if(NOT QUORIN_FUZZ)
    add_executable(quorin_native_tests ${UNIT_TEST_SOURCES})
    target_compile_options(quorin_native_tests PRIVATE ${TEST_ARCH_OPTIONS})
    target_compile_definitions(quorin_native_tests PRIVATE QUORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_link_libraries(quorin_native_tests PRIVATE quorin_logic gtest gtest_main)
endif()
