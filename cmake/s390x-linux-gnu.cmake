# Cross-compiles for IBM Z Linux (64-bit, big-endian) with Debian's
# g++-s390x-linux-gnu:
#   cmake -S . -B build-s390x --toolchain cmake/s390x-linux-gnu.cmake
# Tests run under qemu-s390x: the one big-endian processor they run on.
set(cross_processor s390x)
set(cross_debian_architecture s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
