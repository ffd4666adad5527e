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
