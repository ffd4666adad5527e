# What the toolchain files for Linux on another processor share: Debian's
# cross compiler g++-${cross_processor}-linux-gnu and its sysroot, with
# cross_processor the processor by GNU's (and rpm's) name and
# cross_debian_architecture by Debian's, both set by the file that includes
# this one. Programs and tests run under qemu-user (package qemu-user), which
# takes the target's dynamic loader and C library from the cross sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cross_processor})

set(CMAKE_C_COMPILER ${cross_processor}-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER ${cross_processor}-linux-gnu-g++)

set(cross_sysroot /usr/${cross_processor}-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${cross_sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The Debian package: the architecture by Debian's name (dpkg would name the
# build machine's), and where dpkg-shlibdeps finds the target's C library.
# The RPM: the architecture by rpm's name (uname -m would say the build
# machine's).
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${cross_debian_architecture})
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${cross_processor})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${cross_sysroot}/lib)

string(TOUPPER "QEMU_${cross_processor}" cross_qemu)
find_program(${cross_qemu} qemu-${cross_processor})
if(${cross_qemu})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${${cross_qemu}} -L ${cross_sysroot})
endif()
