# Sets SOURCE_DATE_EPOCH, unless it is set already, to the date of the
# newest entry of packaging/changelog, as Debian dates a package by its
# changelog. CPack dates the files of a package, and the archive itself, by
# it, and so does the strip of a Windows program: a release packs the same
# bytes from a git checkout and from its source tarball, wherever and
# whenever it is packed.
# Needs CPACK_DICE_GUESS_PACKAGING_DIR.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()

set(changelog "${CPACK_DICE_GUESS_PACKAGING_DIR}/changelog")
file(STRINGS "${changelog}" trailer REGEX "^ -- " LIMIT_COUNT 1)
# " -- Name <address>  Tue, 15 Dec 2026 00:00:00 +0000", as RFC 5322 writes it.
set(date_pattern "^ -- .*>  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
string(APPEND date_pattern "([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
if(NOT trailer MATCHES "${date_pattern}")
  message(FATAL_ERROR "No date in the newest entry of ${changelog}: \"${trailer}\"")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)  # from 0
if(month LESS 0)
  message(FATAL_ERROR "No month \"${CMAKE_MATCH_2}\" in the newest entry of ${changelog}")
endif()

# Days since 1970-01-01 of the civil date, counting years from March so that
# the leap day comes last (the proleptic Gregorian calendar).
if(month LESS 2)
  math(EXPR year "${year} - 1")
  math(EXPR month_from_march "${month} + 10")
else()
  math(EXPR month_from_march "${month} - 2")
endif()
math(EXPR era "${year} / 400")
math(EXPR year_of_era "${year} - ${era} * 400")
math(EXPR day_of_year "(153 * ${month_from_march} + 2) / 5 + ${day} - 1")
math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")

math(EXPR offset "${CMAKE_MATCH_7}${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_7}${CMAKE_MATCH_9} * 60")
math(EXPR epoch "${days} * 86400 + ${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6} - ${offset}")
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
