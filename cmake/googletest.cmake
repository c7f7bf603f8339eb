# GoogleTest, for every build: built from the sources Debian's googletest package installs, with
# this build's compiler and options (the sanitizers' too), so its gtest and gtest_main link with
# the tests of any tier.
set(GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL)
# Its own sources with its own flags: warnings in GoogleTest's code are not ours to act on (GCC
# 12 warns of an overlap in gtest.cc that cannot happen). Our tests' warnings stay as set.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)
