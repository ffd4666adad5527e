# Run by CPack to stage the source release in CMAKE_INSTALL_PREFIX, its own
# new staging folder: the files of the last commit, taken from git. A tree
# with no git of its own (an unpacked release) gives its files instead, but
# for build folders and what the tools fetched.
# Needs CPACK_DICE_GUESS_SOURCE_DIR.
set(source "${CPACK_DICE_GUESS_SOURCE_DIR}")
set(stage "${CMAKE_INSTALL_PREFIX}")
if(NOT IS_ABSOLUTE "${stage}" OR NOT IS_DIRECTORY "${stage}" OR NOT IS_DIRECTORY "${source}")
  message(FATAL_ERROR "No source tree (\"${source}\") or staging folder (\"${stage}\") to stage the release in")
endif()

execute_process(COMMAND git -C "${source}" rev-parse --show-toplevel
                OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE git_status ERROR_QUIET)
if(git_status STREQUAL "0")
  file(REAL_PATH "${top}" top)
  file(REAL_PATH "${source}" source_path)
endif()
if(git_status STREQUAL "0" AND top STREQUAL source_path)
  message(STATUS "Source release: the files of commit HEAD (changes not committed are left out)")
  execute_process(COMMAND git -C "${source}" archive --format=tar HEAD
                  COMMAND tar -x -f - -C "${stage}"
                  COMMAND_ERROR_IS_FATAL ANY)
else()
  message(STATUS "Source release: no git checkout at ${source}; its files, but for build folders")
  file(COPY "${source}/" DESTINATION "${stage}"
       REGEX "/(build[^/]*|fuzz-out|node_modules|\\.git)$" EXCLUDE)
endif()
if(NOT EXISTS "${stage}/CMakeLists.txt")
  message(FATAL_ERROR "The source release staged in ${stage} holds no CMakeLists.txt")
endif()
