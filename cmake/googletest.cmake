# GoogleTest, for every build that has tests: built from the sources Debian's googletest package
# installs, with this build's compiler and options (the sanitizers' too), so its gtest and
# gtest_main link with the tests of any tier. The cross build makes the module, the panel host
# and the zip without it (make and make dist install only what those need); QUORIN_TESTS says
# whether its test programs are made, and the Makefile configures it again once GoogleTest is in.
set(GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(EXISTS ${GOOGLETEST_SOURCE}/CMakeLists.txt)
    set(QUORIN_TESTS ON CACHE INTERNAL "The test programs are made")
elseif(WIN32)
    message(STATUS "GoogleTest's sources are not installed (${GOOGLETEST_SOURCE}): the module, the panel host and the zip only")
    set(QUORIN_TESTS OFF CACHE INTERNAL "The test programs are made")
    return()
else()
    message(FATAL_ERROR "GoogleTest's sources are not installed (${GOOGLETEST_SOURCE}); tools/setup.sh test installs them")
endif()
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL)
# Its own sources with its own flags: warnings in GoogleTest's code are not ours to act on (GCC
# 12 warns of an overlap in gtest.cc that cannot happen). Our tests' warnings stay as set.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)
