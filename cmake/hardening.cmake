# Hardened as Debian builds its packages (what dpkg-buildflags gives, with
# bindnow): a stack protector, checked buffer functions, position-independent
# code, relocations made read-only once the program is loaded.
#
# Each flag is added only where the caller's flags (CXXFLAGS and LDFLAGS, or
# CMAKE_CXX_FLAGS, CMAKE_EXE_LINKER_FLAGS and those of the build types) leave
# it open: a distribution that builds with flags of its own, such as
# -D_FORTIFY_SOURCE=3 or -Wp,-D_FORTIFY_SOURCE=3, gets what it asked for, and
# no warning of a second definition.
if(CMAKE_CONFIGURATION_TYPES)
  set(build_types ${CMAKE_CONFIGURATION_TYPES})
else()
  set(build_types ${CMAKE_BUILD_TYPE})
endif()
set(caller_compile_flags " ${CMAKE_CXX_FLAGS} ")
set(caller_link_flags " ${CMAKE_EXE_LINKER_FLAGS} ")
foreach(type IN LISTS build_types)
  string(TOUPPER "${type}" type)
  string(APPEND caller_compile_flags "${CMAKE_CXX_FLAGS_${type}} ")
  string(APPEND caller_link_flags "${CMAKE_EXE_LINKER_FLAGS_${type}} ")
endforeach()

# Adds the options to every compilation (every link) unless the caller's
# flags match DECIDED.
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
harden_link("[ ,]-?z[ ,]?(no)?relro[ ,]" -Wl,-z,relro)
harden_link("[ ,]-?z[ ,]?(now|lazy)[ ,]" -Wl,-z,now)
if(NOT "${caller_compile_flags} ${caller_link_flags}" MATCHES "[ ]-(f(no-)?(pie|PIE)|(no-)?pie)[ ]")
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
endif()

# _FORTIFY_SOURCE, in each build type whose flags leave it open, but Debug,
# which leaves the optimizer off that it needs.
set(fortified_types "")
foreach(type IN LISTS build_types)
  string(TOUPPER "${type}" upper)
  if(NOT upper STREQUAL "DEBUG" AND
     NOT " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${upper}} " MATCHES "[ ,]-[DU][ ]?_FORTIFY_SOURCE[ =,]")
    list(APPEND fortified_types ${type})
  endif()
endforeach()
if(fortified_types)
  list(JOIN fortified_types "," fortified_types)
  add_compile_definitions($<$<CONFIG:${fortified_types}>:_FORTIFY_SOURCE=2>)
endif()
