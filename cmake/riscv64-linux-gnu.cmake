# Cross-compiles for 64-bit RISC-V Linux with Debian's g++-riscv64-linux-gnu:
#   cmake -S . -B build-riscv64 --toolchain cmake/riscv64-linux-gnu.cmake
# Tests run under qemu-riscv64.
set(cross_processor riscv64)
set(cross_debian_architecture riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
