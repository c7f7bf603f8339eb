# make bench's programs (tools/bench.sh), one for each build that has something to time: the whole
# refresh through the DLL under Wine (cross build), the instructions a refresh executes inside
# quorin.gau (i386 build), and the callbacks' timings (native build). What it proves: nothing by
# itself; it measures, and adds no test.
if(WIN32)
    # The whole refresh timed through the DLL under Wine.
    add_executable(quorin_dll_bench bench/dll_benchmark.cpp ${STAND_IN_HOST_SOURCES})
    target_include_directories(quorin_dll_bench PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(quorin_dll_bench PRIVATE -O2)
    target_link_options(quorin_dll_bench PRIVATE -static)
    add_dependencies(quorin_dll_bench quorin)
elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # The instructions a refresh executes inside quorin.gau, counted under qemu-i386, through the
    # loader of cmake/i386.cmake. The honest floor (bench/honest_floor.h) is built as the module is:
    # its options, and no position-independent code (a DLL at its preferred base has none), so
    # the program is linked at a fixed address too.
    add_executable(quorin_instruction_count bench/instruction_count.cpp bench/honest_floor.cpp ${STAND_IN_HOST_SOURCES})
    set_source_files_properties(bench/honest_floor.cpp PROPERTIES
        COMPILE_OPTIONS "${MODULE_COMPILE_OPTIONS};${MODULE_ARCH_OPTIONS};-fno-pic;-fno-pie")
    target_link_options(quorin_instruction_count PRIVATE -no-pie)
    target_link_libraries(quorin_instruction_count PRIVATE pe_loader)
else()
    # The callbacks' timings, where Google Benchmark is installed.
    find_package(benchmark QUIET)
    if(benchmark_FOUND)
        add_executable(quorin_bench bench/gauge_benchmark.cpp)
        target_link_libraries(quorin_bench PRIVATE quorin_logic benchmark::benchmark)
    endif()
endif()
