# The page is one file that plays from disk, offline: at most 400 KB, and it
# names no other file or host to load (no src= or href=).
#   cmake -DPAGE=FILE -P one_file.cmake
file(SIZE "${PAGE}" size)
if(size GREATER 409600)
  message(FATAL_ERROR "${PAGE} has ${size} bytes, more than 400 KB")
endif()
file(STRINGS "${PAGE}" links REGEX "[Ss][Rr][Cc][ \t]*=|[Hh][Rr][Ee][Ff][ \t]*=")
if(links)
  message(FATAL_ERROR "${PAGE} names another file: ${links}")
endif()
message(STATUS "${PAGE}: ${size} bytes, one file")
