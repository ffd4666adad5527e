# Included by CPack once for each package that it makes, after it has chosen
# the generator: what the Debian package, the source release and the Windows
# zip each need. Everything else is set in CMakeLists.txt.
include("${CPACK_DICE_GUESS_PACKAGING_DIR}/source_date.cmake")

if(CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME)
  # The source release: the files of the last commit and nothing else, not
  # whatever else lies in the source tree (build folders, a wine prefix).
  set(CPACK_INSTALLED_DIRECTORIES "")
  set(CPACK_INSTALL_SCRIPTS "${CPACK_DICE_GUESS_PACKAGING_DIR}/stage_source_release.cmake")
elseif(CPACK_GENERATOR STREQUAL "DEB")
  # Under /usr, laid out as Debian's policy asks once it is staged.
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_DICE_GUESS_PACKAGING_DIR}/prepare_debian_files.cmake")
endif()
