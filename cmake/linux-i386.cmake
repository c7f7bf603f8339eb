# A 32-bit Linux build of the module's sources with its own x87 code generation, so that the
# tests run its arithmetic on machines where the Windows test program cannot run (Debian's
# g++-multilib). The programs are static: where the kernel refuses 32-bit programs,
# tools/run-i386.sh runs them through qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static")
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tools/run-i386.sh")
