# Included by CPack once for each package that it makes, after it has chosen
# the generator: what the Debian package, the source release and the Windows
# zip each need. Everything else is set in CMakeLists.txt.
include("${CPACK_DICE_GUESS_PACKAGING_DIR}/source_date.cmake")

# CPack takes the folders it packs from as patterns: a [ or a * in them makes
# an empty package, which it reports as made.
foreach(folder IN ITEMS "${CPACK_PACKAGE_DIRECTORY}" "${CPACK_DICE_GUESS_SOURCE_DIR}")
  if(folder MATCHES "[][*?]")
    message(FATAL_ERROR "CPack cannot pack in a folder whose path holds [, ], * or ?: ${folder}")
  endif()
endforeach()

if(NOT CPACK_INSTALL_CMAKE_PROJECTS)
  # The source release, which installs no project: the files of the last
  # commit and nothing else, not whatever else lies in the source tree
  # (build folders, a wine prefix), at the top of the tarball.
  set(CPACK_INSTALLED_DIRECTORIES "")
  unset(CPACK_PACKAGING_INSTALL_PREFIX)
  set(CPACK_INSTALL_SCRIPTS "${CPACK_DICE_GUESS_PACKAGING_DIR}/stage_source_release.cmake")
elseif(CPACK_GENERATOR STREQUAL "DEB")
  # Without dpkg-shlibdeps, CPack would make a package that depends on nothing.
  find_program(dpkg_shlibdeps dpkg-shlibdeps)
  if(NOT dpkg_shlibdeps)
    message(FATAL_ERROR "The Debian package needs dpkg-shlibdeps (Debian: dpkg-dev) to name what it depends on")
  endif()
  # Under /usr, laid out as Debian's policy asks once it is staged.
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_DICE_GUESS_PACKAGING_DIR}/prepare_debian_files.cmake")
endif()
