# What the tests need beyond the game, looked for all at once: configuring
# names every missing piece by its Debian package in one message, so that one
# install brings them all. Building the game alone needs none of them.
set(missing_packages "")
if(CMAKE_CROSSCOMPILING OR STANDARD_LIBRARY_IS_LIBCXX)
  # GoogleTest is built for the target, or for libc++, from its sources;
  # the benchmarks are left out. Its warnings are kept out of ours by
  # add_subdirectory's SYSTEM, new in CMake 3.25.
  if(CMAKE_VERSION VERSION_LESS 3.25)
    message(FATAL_ERROR "The tests of a cross build or a libc++ build need CMake 3.25 or later; "
                        "to build only the game, configure with -DBUILD_TESTING=OFF.")
  endif()
  set(googletest_source /usr/src/googletest)
  if(NOT EXISTS ${googletest_source}/CMakeLists.txt)
    list(APPEND missing_packages "googletest (GoogleTest's sources)")
  endif()
else()
  find_package(GTest)
  if(NOT GTest_FOUND)
    list(APPEND missing_packages "libgtest-dev (GoogleTest)")
  endif()
  find_package(benchmark)
  if(NOT benchmark_FOUND)
    list(APPEND missing_packages "libbenchmark-dev (Google Benchmark, whose benchmarks the tests run once)")
  endif()
endif()
if(NOT CMAKE_CROSSCOMPILING)  # the character tables are checked on the build machine
  find_package(ICU COMPONENTS uc)
  if(NOT ICU_FOUND)
    list(APPEND missing_packages "libicu-dev (ICU, which the character tables are checked against)")
  endif()
endif()
# The tests written in Python (the seed's, the packaging trace checker's)
# run it by this name; a Windows build has none.
if(NOT WIN32)
  find_program(PYTHON3_COMMAND python3)
  if(NOT PYTHON3_COMMAND)
    list(APPEND missing_packages "python3 (Python 3, which runs the tests written in it)")
  endif()
endif()
if(missing_packages)
  list(JOIN missing_packages ", " names)
  message(FATAL_ERROR "The tests need what these Debian packages hold: ${names}. "
                      "To build only the game, configure with -DBUILD_TESTING=OFF.")
endif()
