# Run by CPack to stage the source release in its own new staging folder:
# the files of the last commit, taken from git. A tree with no git of its own
# (an unpacked release) gives its files instead, but for build folders (any
# folder that holds a CMakeCache.txt or is named build*), the folder that the
# packages go to and packages made before, CPack's folders and what the tools
# fetched.
#
# CPack hands this script the staging folder as DESTDIR and
# CMAKE_INSTALL_PREFIX; nothing is written unless that folder lies inside
# CPack's own folder for this package and holds nothing yet.
# Needs CPACK_DICE_GUESS_SOURCE_DIR.
set(source "${CPACK_DICE_GUESS_SOURCE_DIR}")
set(stage "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
cmake_path(NORMAL_PATH stage)
cmake_path(IS_PREFIX CPACK_TOPLEVEL_DIRECTORY "${stage}" NORMALIZE inside)
if(NOT CPACK_GENERATOR STREQUAL "TGZ")
  message(FATAL_ERROR "The source release is a .tar.gz, not a ${CPACK_GENERATOR} package")
endif()
if(NOT IS_ABSOLUTE "${CPACK_TOPLEVEL_DIRECTORY}" OR NOT inside OR stage STREQUAL CPACK_TOPLEVEL_DIRECTORY)
  message(FATAL_ERROR "The source release would be staged in \"${stage}\", "
                      "outside CPack's folder \"${CPACK_TOPLEVEL_DIRECTORY}\"")
endif()
file(GLOB staged "${stage}/*")
if(staged OR NOT IS_DIRECTORY "${source}")
  message(FATAL_ERROR "No source tree (\"${source}\"), or the staging folder \"${stage}\" is not empty")
endif()

execute_process(COMMAND git -C "${source}" rev-parse --show-toplevel
                OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE git_status ERROR_QUIET)
if(git_status STREQUAL "0")
  file(REAL_PATH "${top}" top)
  file(REAL_PATH "${source}" source_path)
endif()
if(EXISTS "${source}/.git" AND NOT (git_status STREQUAL "0" AND top STREQUAL source_path))
  # A checkout that git cannot read here (git missing, or the checkout
  # another user's): its files would bring what is not committed.
  message(FATAL_ERROR "git cannot read the checkout at ${source}, so the files of its last commit are not known: "
                      "pack as the checkout's owner, with git installed")
endif()
if(git_status STREQUAL "0" AND top STREQUAL source_path)
  message(STATUS "Source release: the files of commit HEAD (changes not committed are left out)")
  # Files as git keeps them, readable by all (644, or 755 for a program)
  # whatever the packager's umask.
  execute_process(COMMAND git -C "${source}" -c tar.umask=022 archive --format=tar HEAD
                  COMMAND tar --extract --no-same-owner --preserve-permissions --file=- --directory=${stage}
                  COMMAND_ERROR_IS_FATAL ANY)
else()
  message(STATUS "Source release: no git checkout at ${source}; its files, but for build folders")
  set(left_out "/(build[^/]*|fuzz-out|node_modules|_CPack_Packages|\\.git|dice-guess[-_][^/]*\\.(tar\\.gz|deb|zip))$")
  file(GLOB_RECURSE caches LIST_DIRECTORIES false "${source}/*/CMakeCache.txt")
  list(TRANSFORM caches REPLACE "/CMakeCache.txt$" "")
  foreach(folder IN LISTS caches ITEMS "${CPACK_PACKAGE_DIRECTORY}")
    string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" folder "${folder}")
    string(APPEND left_out "|^${folder}$")
  endforeach()
  file(COPY "${source}/" DESTINATION "${stage}" REGEX "${left_out}" EXCLUDE)
endif()
if(NOT EXISTS "${stage}/CMakeLists.txt")
  message(FATAL_ERROR "The source release staged in ${stage} holds no CMakeLists.txt")
endif()
