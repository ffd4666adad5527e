# Cross-compiles for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu:
#   cmake -S . -B build-aarch64 --toolchain cmake/aarch64-linux-gnu.cmake
# Tests run under qemu-aarch64.
set(cross_processor aarch64)
set(cross_debian_architecture arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
