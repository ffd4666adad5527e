# Run on the game just linked by a static build (static_game.cmake): the
# build stops, and the game is removed, unless the game is
# position-independent, asks for no interpreter and no library, has its
# relocations read-only (relro) and bound at start (now), and no executable
# stack.
#   cmake -D readelf=READELF -D game=GAME -D build=BUILD_DIR -P check_static_game.cmake
cmake_minimum_required(VERSION 3.22...3.25)
execute_process(COMMAND ${readelf} --file-header --program-headers --dynamic --wide ${game}
                OUTPUT_VARIABLE elf COMMAND_ERROR_IS_FATAL ANY)
set(faults)
if(NOT elf MATCHES "Type: +DYN ")
  list(APPEND faults "it is not position-independent")
endif()
if(elf MATCHES "INTERP")
  list(APPEND faults "it asks for a program interpreter")
endif()
if(elf MATCHES "\\(NEEDED\\)")
  list(APPEND faults "it needs shared libraries")
endif()
if(NOT elf MATCHES "GNU_RELRO")
  list(APPEND faults "its relocations are not made read-only")
endif()
if(NOT elf MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW")
  list(APPEND faults "its symbols are not bound at start")
endif()
if(NOT elf MATCHES "GNU_STACK[^\n]* RW  ")
  list(APPEND faults "its stack is executable")
endif()
if(faults)
  # Gone, so that no later step installs or packs it (make would remove it,
  # other build tools may not); only ever a file in the build folder.
  cmake_path(IS_PREFIX build "${game}" NORMALIZE inside)
  if(inside)
    file(REMOVE "${game}")
  endif()
  list(JOIN faults "; " faults)
  message(FATAL_ERROR "${game} is no static-pie game: ${faults}. A static build takes no flag that undoes "
                      "that, such as -static-libstdc++, -pie after -static-pie, -z norelro, -z lazy or -z execstack.")
endif()
