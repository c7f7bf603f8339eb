# The emulated-processor tier, in the i386 build after cmake/i386.cmake (its pe_loader and
# QUORIN_GAU): the shipped quorin.gau booted on emulated era processors without an operating
# system (tests/pentium/), Bochs's Pentium and qemu-system-i386's 486. A boot sector, a bare
# program carrying the loader's own half, and the same driver as a 32-bit Linux program (under the
# tree's emulator, or natively where the kernel runs it), whose lines each machine's must equal.
# What it proves: the module runs on the simulator's own machines, and each machine refuses the
# builds for later processors at their first later instruction, so a pass means something.
enable_language(ASM)
# Its own code for the 486, down to the assembler, which refuses any later instruction.
set(BARE_OPTIONS -m32 -ffreestanding -fno-pic -fno-pie -fno-stack-protector -fno-exceptions -fno-rtti
    -fno-asynchronous-unwind-tables -march=i486 -mtune=pentium -mno-sse -mno-mmx -mfpmath=387 -O2
    -Wa,-march=i486+387 ${WARNING_OPTIONS})
add_executable(pentium_program tests/pentium/start.S tests/pentium/fault_table.S
    tests/pentium/port_output.cpp tests/pentium/bare_runtime.cpp tests/pentium/bare_main.cpp
    tests/pentium/gauge_driver.cpp tests/loader/pe_image.cpp tests/loader/offered_imports.cpp tests/user32/format.cpp
    database/waypoint_tables.cpp ${STAND_IN_HOST_SOURCES} tests/pentium/session_script.S)
target_include_directories(pentium_program PRIVATE ${CMAKE_SOURCE_DIR} tests/loader tests/loader/include)
target_compile_options(pentium_program PRIVATE ${BARE_OPTIONS})
target_compile_definitions(pentium_program PRIVATE ${STDCALL_DEFINITIONS})
target_link_options(pentium_program PRIVATE -nostdlib -no-pie -Wl,--build-id=none
    -Wl,-T,${CMAKE_SOURCE_DIR}/tests/pentium/program.ld)
set_target_properties(pentium_program PROPERTIES LINK_DEPENDS ${CMAKE_SOURCE_DIR}/tests/pentium/program.ld)
add_custom_command(TARGET pentium_program POST_BUILD
    COMMAND objcopy -O binary $<TARGET_FILE:pentium_program> ${CMAKE_BINARY_DIR}/pentium_program.bin)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/boot_sector.bin
    COMMAND ${CMAKE_C_COMPILER} -m32 -c ${CMAKE_SOURCE_DIR}/tests/pentium/boot_sector.S -o boot_sector.o
    COMMAND ${CMAKE_C_COMPILER} -m32 -nostdlib -no-pie -Wl,-Ttext,0x7C00 -Wl,--oformat,binary
        boot_sector.o -o boot_sector.bin
    DEPENDS tests/pentium/boot_sector.S)
add_custom_target(boot_sector ALL DEPENDS ${CMAKE_BINARY_DIR}/boot_sector.bin)
add_executable(pentium_driver tests/pentium/linux_main.cpp tests/pentium/gauge_driver.cpp
    tests/support/ieee_reference.cpp ${STAND_IN_HOST_SOURCES} tests/pentium/session_script.S)
# Both read the panel session from tests/panelhost/session.txt, built in.
set(SESSION_SCRIPT ${CMAKE_SOURCE_DIR}/tests/panelhost/session.txt)
set_source_files_properties(tests/pentium/session_script.S PROPERTIES
    COMPILE_DEFINITIONS "SESSION_SCRIPT_PATH=\"${SESSION_SCRIPT}\"" COMPILE_OPTIONS -m32 OBJECT_DEPENDS ${SESSION_SCRIPT})
set_source_files_properties(tests/pentium/gauge_driver.cpp TARGET_DIRECTORY pentium_driver
    PROPERTIES COMPILE_OPTIONS "-mfpmath=387;-mno-sse")
target_compile_options(pentium_driver PRIVATE ${TEST_ARCH_OPTIONS})
target_link_libraries(pentium_driver PRIVATE pe_loader)
set(PENTIUM_TEST ${CMAKE_SOURCE_DIR}/tests/pentium/run_pentium_test.sh)
# Each machine runs the gauge, and refuses the build for a later processor at its first
# instruction of that processor: the Pentium Pro's on both, SSE2 on the Pentium, whose
# model says it has no SSE (the bare program lets SSE run where the model has it).
foreach(machine pentium 486)
    add_test(NAME ${machine}_runs_the_gauge COMMAND ${PENTIUM_TEST} ${machine} ${CMAKE_BINARY_DIR} ${QUORIN_GAU}
        ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:pentium_driver>)
    add_test(NAME ${machine}_refuses_pentiumpro COMMAND ${PENTIUM_TEST} ${machine} ${CMAKE_BINARY_DIR}
        ${QUORIN_CROSS_BUILD}/quorin-pentiumpro-symbols.gau --expect-invalid-opcode pentiumpro)
endforeach()
add_test(NAME pentium_refuses_sse2 COMMAND ${PENTIUM_TEST} pentium ${CMAKE_BINARY_DIR}
    ${QUORIN_CROSS_BUILD}/quorin-sse2-symbols.gau --expect-invalid-opcode sse2)
# One label for the five, so that they run alone: ctest --test-dir build/i386 -L era.
set_tests_properties(pentium_runs_the_gauge 486_runs_the_gauge pentium_refuses_pentiumpro 486_refuses_pentiumpro
    pentium_refuses_sse2 PROPERTIES LABELS era)
