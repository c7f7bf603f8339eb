# A 32-bit Linux build of the module's sources with its own x87 code generation, so that the
# tests run its arithmetic on machines where the Windows test program cannot run (Debian's
# g++-multilib). The programs are static. Whether the kernel runs them itself is decided once, when
# the tree is first configured, by what a 32-bit probe is told (tools/setup.sh --runs-i386-natively):
# where it does not, CMAKE_CROSSCOMPILING_EMULATOR is qemu-i386-static, which runs each of them with
# no binfmt_misc registration; where it does, it is empty. It is kept in the cache, where the callers
# outside CTest read it (make demo, make bench, the planted-fault table).
# Reads: tools/setup.sh's answer, qemu-i386-static's path. Writes: CMAKE_CROSSCOMPILING_EMULATOR
# in the cache.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static")

# Not in CMake's own compiler checks, which run nothing.
get_property(quorin_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT quorin_in_try_compile AND NOT DEFINED CACHE{CMAKE_CROSSCOMPILING_EMULATOR})
    execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../tools/setup.sh --runs-i386-natively
        RESULT_VARIABLE quorin_emulated)
    if(quorin_emulated)
        find_program(quorin_emulator qemu-i386-static NO_CACHE)
        if(NOT quorin_emulator)
            message(FATAL_ERROR "This kernel does not run 32-bit programs itself, and qemu-i386-static, which "
                "would run them, is not installed: install the package qemu-user-static (tools/setup.sh does).")
        endif()
    else()
        set(quorin_emulator "")
    endif()
    set(CMAKE_CROSSCOMPILING_EMULATOR "${quorin_emulator}" CACHE FILEPATH
        "What runs the tree's 32-bit programs: qemu-i386-static, or empty where the kernel runs them itself")
    unset(quorin_emulated)
    unset(quorin_emulator)
endif()
unset(quorin_in_try_compile)
