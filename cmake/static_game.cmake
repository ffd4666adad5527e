# The game linked statically and position-independent (static-pie): one file
# that starts on any Linux of its processor, with no loader and no library,
# at an address chosen anew each time. What cannot give such a game stops
# the configuration here; what the caller's flags change in it stops the
# build (check_static_game.cmake).
if(WIN32)
  message(FATAL_ERROR "DICE_GUESS_STATIC is for Linux: the Windows game needs no DLL beyond the system's already")
elseif(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  message(FATAL_ERROR "DICE_GUESS_STATIC is for Linux: on ${CMAKE_SYSTEM_NAME} the game links the system's C library")
endif()
string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
set(flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}} ${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${config}}")
if(DICE_GUESS_SANITIZE OR DICE_GUESS_FUZZ OR flags MATCHES "-fsanitize=[^ ]*(address|leak|thread|memory|undefined)")
  message(FATAL_ERROR "DICE_GUESS_STATIC cannot go with the sanitizers, whose runtime is a shared library")
endif()
if(NOT CMAKE_READELF)
  message(FATAL_ERROR "DICE_GUESS_STATIC checks the game it links with readelf (binutils), which was not found")
endif()

include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
check_cxx_source_compiles("#include <string>
int main(int argc, char**) { return std::string(argc, 'x').size() == 3; }" STATIC_PIE_LINKS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(NOT STATIC_PIE_LINKS)
  unset(STATIC_PIE_LINKS CACHE)  # asked again once the toolchain is mended
  message(FATAL_ERROR "DICE_GUESS_STATIC: ${CMAKE_CXX_COMPILER} cannot link a static-pie program with these "
                      "flags; it needs the C library's start file for one (rcrt1.o), static C and C++ runtime "
                      "libraries, and no flag against it, such as -fno-PIE or -static")
endif()

# Last on the line, after the -pie that would make the game dynamic again;
# and without -static-libstdc++, which under -static-pie links the C library
# dynamically into a program that has no loader to start it.
target_link_options(dice-guess PRIVATE -static-pie)
add_custom_command(TARGET dice-guess POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -D readelf=${CMAKE_READELF} -D game=$<TARGET_FILE:dice-guess>
                           -D build=${CMAKE_BINARY_DIR}
                           -P ${CMAKE_CURRENT_LIST_DIR}/check_static_game.cmake
                   VERBATIM)
