# Run by CPack for the Debian package alone, after it has staged the files
# and before it builds the package. Debian's policy puts the binaries of
# games in /usr/games; it wants a copyright file and a changelog; and it
# compresses the changelog and the manual pages (gzip -9n: no name, no time
# stamp).
#
# CPack carries on past an error in this script, and CMake runs the next
# command after most failed ones: so each step checks what it did and stops
# packaging at the first fault, and nothing is moved or removed that has not
# been checked to lie inside the staging folder.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  message(FATAL_ERROR "The Debian layout is for the Debian package, not for ${CPACK_GENERATOR}")
endif()

function(stop_packaging)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "Debian package: ${text}")
endfunction()

set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT IS_ABSOLUTE "${stage}" OR NOT IS_DIRECTORY "${stage}" OR stage MATCHES "^/+$")
  stop_packaging("no staging folder (\"${stage}\")")
endif()
set(prefix "${stage}${CPACK_PACKAGING_INSTALL_PREFIX}")
cmake_path(NORMAL_PATH prefix)

# Stops unless PATH lies strictly inside the staging folder.
function(check_inside_stage path)
  cmake_path(NORMAL_PATH path OUTPUT_VARIABLE normal)
  cmake_path(IS_PREFIX stage "${normal}" NORMALIZE inside)
  if(NOT inside OR normal STREQUAL stage OR normal STREQUAL "${stage}/" OR IS_SYMLINK "${path}")
    stop_packaging("\"${path}\" is not inside the staging folder ${stage}")
  endif()
endfunction()

check_inside_stage("${prefix}/bin")
set(executable "${prefix}/bin/dice-guess")
if(NOT EXISTS "${executable}" OR IS_DIRECTORY "${executable}" OR IS_SYMLINK "${executable}")
  stop_packaging("the game is not staged at ${executable}")
endif()
file(GLOB others LIST_DIRECTORIES true "${prefix}/bin/*")
if(NOT others STREQUAL executable)
  stop_packaging("${prefix}/bin holds more than the game: ${others}")
endif()

if(EXISTS "${prefix}/games/dice-guess")
  stop_packaging("${prefix}/games/dice-guess is staged already")
endif()
file(MAKE_DIRECTORY "${prefix}/games")
# Not NO_REPLACE: CMake 3.25 then links the file to its new name and leaves the old one.
file(RENAME "${executable}" "${prefix}/games/dice-guess" RESULT moved)
if(NOT moved STREQUAL "0")
  stop_packaging("the game could not be moved to ${prefix}/games: ${moved}")
endif()
file(GLOB left LIST_DIRECTORIES true "${prefix}/bin/*")
if(left)
  stop_packaging("${prefix}/bin is not empty once the game has moved: ${left}")
endif()
file(REMOVE_RECURSE "${prefix}/bin")  # checked above to lie inside the staging folder
if(EXISTS "${prefix}/bin")
  stop_packaging("${prefix}/bin could not be removed")
endif()

set(doc "${prefix}/share/doc/dice-guess")
file(MAKE_DIRECTORY "${doc}")
file(COPY "${CPACK_DICE_GUESS_PACKAGING_DIR}/copyright" "${CPACK_DICE_GUESS_PACKAGING_DIR}/changelog" DESTINATION "${doc}")
file(GLOB pages "${prefix}/share/man/man6/*.6")
if(NOT EXISTS "${doc}/copyright" OR NOT EXISTS "${doc}/changelog" OR NOT pages)
  stop_packaging("the copyright file, the changelog or the manual page is missing in ${prefix}")
endif()
foreach(file IN LISTS pages ITEMS "${doc}/changelog")
  execute_process(COMMAND gzip -9n "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# A cross build's game needs the target's C library, which dpkg-shlibdeps
# finds in the cross compiler's copy (the toolchain file names its folder):
# the package of that copy names the dependency with its architecture
# ("libc6:arm64"). On the target it is plain libc6, as a native build says.
if(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS)
  set(scratch "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
  file(MAKE_DIRECTORY "${scratch}/debian")
  file(TOUCH "${scratch}/debian/control")
  list(TRANSFORM CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS PREPEND -l OUTPUT_VARIABLE search)
  execute_process(COMMAND dpkg-shlibdeps ${search} -O "${prefix}/games/dice-guess"
                  WORKING_DIRECTORY "${scratch}" OUTPUT_VARIABLE substvars COMMAND_ERROR_IS_FATAL ANY)
  if(NOT substvars MATCHES "^shlibs:Depends=([^\n]+)")
    stop_packaging("dpkg-shlibdeps named no dependency: ${substvars}")
  endif()
  string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" "" depends "${CMAKE_MATCH_1}")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
endif()
