# Stands in for the browser tests where configuring found no node: they
# skip, saying why, unless DICE_GUESS_BROWSER_REQUIRED=1 says they must run.
if("$ENV{DICE_GUESS_BROWSER_REQUIRED}" STREQUAL "1")
  message(FATAL_ERROR "browser tests cannot run: no node on PATH")
endif()
message(STATUS "browser tests skipped: no node on PATH")
