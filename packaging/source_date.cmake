# Included by CPack before it packs. The files in a package, and the archive
# itself, carry the time of the last commit rather than the time of packing
# (SOURCE_DATE_EPOCH, which CPack and the strip of a Windows program follow),
# so that one commit packs the same bytes wherever and whenever it is packed.
# A SOURCE_DATE_EPOCH already set stands.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_DICE_GUESS_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_status ERROR_QUIET)
  if(git_status STREQUAL "0" AND commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
  else()
    message(STATUS "No commit to date the package by: its files carry the time of packing")
  endif()
endif()
