# Sets SOURCE_DATE_EPOCH, unless it is set already (and not empty), to the date of the
# newest entry of packaging/changelog, as Debian dates a package by its
# changelog. CPack dates the files of a package, and the archive itself, by
# it, and so does the strip of a Windows program: a release packs the same
# bytes from a git checkout and from its source tarball, wherever and
# whenever it is packed.
# Needs CPACK_DICE_GUESS_PACKAGING_DIR.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is no count of seconds: \"$ENV{SOURCE_DATE_EPOCH}\"")
  endif()
  return()
endif()

set(changelog "${CPACK_DICE_GUESS_PACKAGING_DIR}/changelog")
file(STRINGS "${changelog}" trailer REGEX "^ -- " LIMIT_COUNT 1 ENCODING UTF-8)
# " -- Name <address>  Tue, 15 Dec 2026 00:00:00 +0000", as RFC 5322 writes it.
set(date_pattern "^ -- .*>  [A-Z][a-z][a-z], +([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
string(APPEND date_pattern "([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])[ \t\r]*$")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(month -1)  # from 0
if(trailer MATCHES "${date_pattern}")
  list(FIND months "${CMAKE_MATCH_2}" month)
  set(day ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_3})
  set(time ${CMAKE_MATCH_4} ${CMAKE_MATCH_5} ${CMAKE_MATCH_6})
  set(offset_sign ${CMAKE_MATCH_7})
  set(offset ${CMAKE_MATCH_8} ${CMAKE_MATCH_9})
endif()
if(month GREATER_EQUAL 0)
  set(month_days 31 28 31 30 31 30 31 31 30 31 30 31)
  list(GET month_days ${month} last_day)
  math(EXPR by_4 "${year} % 4")
  math(EXPR by_100 "${year} % 100")
  math(EXPR by_400 "${year} % 400")
  if(month EQUAL 1 AND by_4 EQUAL 0 AND (NOT by_100 EQUAL 0 OR by_400 EQUAL 0))  # a leap year's February
    set(last_day 29)
  endif()
  list(GET time 0 hour)
  list(GET time 1 minute)
  list(GET time 2 second)
endif()
if(month LESS 0 OR day LESS 1 OR day GREATER last_day OR hour GREATER 23 OR minute GREATER 59 OR second GREATER 60)
  message(FATAL_ERROR "No date that can be read in the newest entry of ${changelog}: \"${trailer}\"")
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

list(GET offset 0 offset_hours)
list(GET offset 1 offset_minutes)
math(EXPR offset "${offset_sign}(${offset_hours} * 3600 + ${offset_minutes} * 60)")
math(EXPR epoch "${days} * 86400 + ${hour} * 3600 + ${minute} * 60 + ${second} - ${offset}")
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
