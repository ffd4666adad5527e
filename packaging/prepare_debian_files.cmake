# Run by CPack after it has staged the files of the Debian package and before
# it builds it. Debian's policy puts the binaries of games in /usr/games; it
# wants a copyright file and a changelog; and it compresses the changelog and
# the manual pages (gzip -9n: no name, no time stamp).
file(GLOB_RECURSE executables "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/dice-guess")
list(GET executables 0 executable)
get_filename_component(prefix "${executable}" DIRECTORY)
get_filename_component(prefix "${prefix}" DIRECTORY)
file(MAKE_DIRECTORY "${prefix}/games")
file(RENAME "${executable}" "${prefix}/games/dice-guess")
file(REMOVE_RECURSE "${prefix}/bin")
set(doc "${prefix}/share/doc/dice-guess")
file(MAKE_DIRECTORY "${doc}")
file(COPY "${CPACK_DICE_GUESS_PACKAGING_DIR}/copyright" "${CPACK_DICE_GUESS_PACKAGING_DIR}/changelog" DESTINATION "${doc}")
file(GLOB_RECURSE pages "${prefix}/share/man/man6/*.6")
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
  string(REGEX REPLACE "^shlibs:Depends=([^\n]*).*$" "\\1" depends "${substvars}")
  string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" "" depends "${depends}")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
endif()
