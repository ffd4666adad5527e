# Hardened as Debian builds its packages (what dpkg-buildflags gives, with
# bindnow): a stack protector, checked buffer functions, position-independent
# code, relocations made read-only once the program is loaded.
#
# Each flag is added only where the caller's flags (CXXFLAGS and LDFLAGS, or
# CMAKE_CXX_FLAGS, CMAKE_EXE_LINKER_FLAGS and those of the build type) leave
# it open: a distribution that builds with flags of its own, such as
# -D_FORTIFY_SOURCE=3, gets what it asked for, and no warning of a second
# definition.
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
set(caller_compile_flags " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}} ")
set(caller_link_flags " ${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${build_type}} ")

# Adds FLAG to every compilation unless the caller's flags match DECIDED.
function(harden_compile decided)
  if(NOT caller_compile_flags MATCHES "${decided}")
    add_compile_options(${ARGN})
  endif()
endfunction()
function(harden_link decided)
  if(NOT caller_link_flags MATCHES "${decided}")
    add_link_options(${ARGN})
  endif()
endfunction()

harden_compile("[ ]-f(no-)?stack-protector" -fstack-protector-strong)
harden_compile("[ ]-W(no-)?format[ =]" -Wformat)
harden_compile("[ ]-W(no-)?(error=)?format-security[ ]" -Werror=format-security)
# _FORTIFY_SOURCE needs the optimizer, which a Debug build leaves off.
if(NOT caller_compile_flags MATCHES "[ ]-[DU][ ]?_FORTIFY_SOURCE[ =]")
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
harden_link("[ ,]-?z[ ,]?(no)?relro[ ,]" -Wl,-z,relro)
harden_link("[ ,]-?z[ ,]?(now|lazy)[ ,]" -Wl,-z,now)
if(NOT "${caller_compile_flags} ${caller_link_flags}" MATCHES "[ ]-(f(no-)?(pie|PIE)|(no-)?pie)[ ]")
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
endif()
