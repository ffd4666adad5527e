# Read by CPack for each package, once it has chosen the generator.
# CPack takes the folders it packs from as patterns: a [ or a * in them makes
# an empty package, which it reports as made.
if(CPACK_PACKAGE_DIRECTORY MATCHES "[][*?]")
  message(FATAL_ERROR "CPack cannot pack in a folder whose path holds [, ], * or ?: ${CPACK_PACKAGE_DIRECTORY}")
endif()
if(NOT CPACK_INSTALL_CMAKE_PROJECTS)
  message(FATAL_ERROR "The source release is made by git: cmake --build BUILD --target dist")
endif()

# Dated by the newest entry of the changelog, as Debian dates a package,
# unless the caller set SOURCE_DATE_EPOCH: CPack dates the files and the
# archive by it, and so does strip in the Windows program.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND dpkg-parsechangelog -l ${CPACK_DICE_GUESS_CHANGELOG} -STimestamp
                  OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status STREQUAL "0" OR NOT date MATCHES "^[0-9]+$")
    message(FATAL_ERROR "Packages are dated by dpkg-parsechangelog (Debian: dpkg-dev), or by SOURCE_DATE_EPOCH")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${date})
endif()

# The distributions' packages carry the game linked as their own programs
# are, against their C library; the static game goes in a tarball.
if(CPACK_DICE_GUESS_STATIC)
  message(FATAL_ERROR "A static build makes no package: packaging/release.sh packs its game in a tarball")
endif()

if(CPACK_GENERATOR STREQUAL "DEB")
  # The files laid out for the package (CMakeLists.txt).
  list(TRANSFORM CPACK_INSTALL_CMAKE_PROJECTS REPLACE "^ALL$" deb)
  # A cross build's C library is the cross compiler's copy, whose package
  # names the dependency with its architecture ("libc6:arm64"); on the
  # target it is plain libc6, as a native build says.
  if(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS)
    set(scratch ${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/shlibdeps)
    file(MAKE_DIRECTORY ${scratch}/debian)
    file(TOUCH ${scratch}/debian/control)
    list(TRANSFORM CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS PREPEND -l OUTPUT_VARIABLE search)
    execute_process(COMMAND dpkg-shlibdeps ${search} -O ${CPACK_DICE_GUESS_GAME} WORKING_DIRECTORY ${scratch}
                    OUTPUT_VARIABLE substvars COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "^shlibs:Depends=([^\n]*).*" "\\1" depends "${substvars}")
    string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" "" CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  endif()
endif()
