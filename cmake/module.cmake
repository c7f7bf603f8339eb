# The cross build's module tier (toolchain cmake/mingw-i686.cmake): quorin.gau itself, the same
# link with its symbols, the builds for later processors that the emulated machines must refuse,
# the release package (make dist), and the checks of the built module. What it proves: the DLL
# exports only Linkage and ImportTable, imports only system DLLs, holds no instruction beyond the
# 486DX, keeps every exact-arithmetic scope around its body, and packs reproducibly.

# The module's code, compiled once for the DLL and for the Windows test program.
add_library(quorin_objects OBJECT ${MODULE_SOURCES})
target_include_directories(quorin_objects PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(quorin_objects PRIVATE ${MODULE_COMPILE_OPTIONS} ${MODULE_ARCH_OPTIONS}
    -ffunction-sections -fdata-sections)

string(REPLACE "." "," QUORIN_VERSION_NUMBERS ${PROJECT_VERSION})
configure_file(resources/version.h.in ${CMAKE_BINARY_DIR}/generated/version.h @ONLY)

# The same sources built for later processors, which the emulated era machines must refuse at
# their first later instruction (tests/pentium/): for the Pentium Pro (cmov, fcmov, fcomi and
# fucomi, which need nothing of an operating system), and for SSE2 (a Pentium 4).
add_library(quorin_objects_pentiumpro OBJECT ${MODULE_SOURCES})
target_include_directories(quorin_objects_pentiumpro PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(quorin_objects_pentiumpro PRIVATE ${MODULE_COMPILE_OPTIONS} -march=pentiumpro
    -mfpmath=387 -mno-sse -mno-mmx -fno-math-errno -O2 -ffunction-sections -fdata-sections)
add_library(quorin_objects_sse2 OBJECT ${MODULE_SOURCES})
target_include_directories(quorin_objects_sse2 PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(quorin_objects_sse2 PRIVATE ${MODULE_COMPILE_OPTIONS} -march=pentium4 -mfpmath=sse -O2
    -ffunction-sections -fdata-sections)

# The module: a DLL exporting only Linkage and ImportTable, importing only system DLLs; the
# same link with its symbols kept, quorin-symbols.gau, which the instruction check reads; and
# the two later builds, with their symbols.
function(add_gauge_dll target objects)
    add_library(${target} SHARED $<TARGET_OBJECTS:${objects}> resources/quorin.rc module/quorin.def)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--gc-sections
        -nostartfiles -Wl,--entry,_LibraryEntry@12 -Wl,--dynamicbase -Wl,--enable-reloc-section
        -Wl,--no-insert-timestamp -Wl,--subsystem,windows:4.0)
    target_link_libraries(${target} PRIVATE user32)
    set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".gau"
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
add_gauge_dll(quorin quorin_objects)
add_gauge_dll(quorin-symbols quorin_objects)
add_gauge_dll(quorin-pentiumpro-symbols quorin_objects_pentiumpro)
add_gauge_dll(quorin-sse2-symbols quorin_objects_sse2)
target_link_options(quorin PRIVATE -s)

add_test(NAME module_imports_and_exports
    COMMAND ${CMAKE_SOURCE_DIR}/tools/check_module.sh $<TARGET_FILE:quorin>)
# The checks of the module's code, each run once: on the built module, which passes both; on
# the test program (cmake/windows.cmake), built for later processors, which the instruction check
# must refuse with its count of refusals last (not merely stop); and, in a table of hand-assembled
# lines, each later instruction refused, each 486 one allowed, a scope without a call of its own
# body refused.
add_test(NAME module_instructions
    COMMAND ${CMAKE_SOURCE_DIR}/tools/check_instructions.py $<TARGET_FILE:quorin-symbols>)
add_test(NAME module_exact_scopes
    COMMAND ${CMAKE_SOURCE_DIR}/tools/check_exact_scopes.py $<TARGET_FILE:quorin-symbols>)
if(QUORIN_TESTS)
    add_test(NAME module_instructions_check_fails_on_sse
        COMMAND bash -c "output=$(\"$0\" \"$1\" 2>&1); status=$?; printf '%s\\n' \"$output\" | tail -n 3
                pattern='[0-9]+ of [0-9]+ instructions are beyond the 486DX$'; [[ $status -ne 0 && $output =~ $pattern ]]"
            ${CMAKE_SOURCE_DIR}/tools/check_instructions.py $<TARGET_FILE:quorin_tests>)
endif()
add_test(NAME code_checks_table COMMAND ${CMAKE_SOURCE_DIR}/tests/tools/check_code_test.py)
add_test(NAME module_records_writable
    COMMAND ${CMAKE_SOURCE_DIR}/tools/check_records_writable.sh $<TARGET_FILE:quorin-symbols>)

# The release package (make dist), and the check that it is reproducible and complete.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(DIST_ARGUMENTS --version ${PROJECT_VERSION} --gauge $<TARGET_FILE:quorin> --root ${CMAKE_SOURCE_DIR})
add_custom_target(dist
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/dist/make_dist.py ${DIST_ARGUMENTS}
        --out ${CMAKE_BINARY_DIR}/dist/quorin-${PROJECT_VERSION}.zip
    DEPENDS quorin VERBATIM)
add_test(NAME dist_reproducible_and_complete
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/dist/check_dist.py ${DIST_ARGUMENTS})
