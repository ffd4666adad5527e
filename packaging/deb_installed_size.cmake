# Run by CPack on the Debian package it made, before it moves it into place:
# Installed-Size counted as dpkg-gencontrol counts it, from what the package
# holds: each file in KiB rounded up, and 1 for each folder (the top one
# too), symlink or other entry. CPack adds up the sizes that the file system
# gives folders too (4 KiB each on ext4, 1 KiB with 1 KiB blocks, less on
# tmpfs), which made the same package other bytes in another build folder.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND dpkg-deb --contents ${deb} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
  set(size 1)
  string(REGEX MATCHALL "[^\n]+" entries "${listing}")
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^-[^ ]* +[^ ]+ +([0-9]+) ")
      math(EXPR size "${size} + (${CMAKE_MATCH_1} + 1023) / 1024")
    elseif(NOT entry MATCHES "^h")  # a hard link's file is counted once, where it is a file
      math(EXPR size "${size} + 1")
    endif()
  endforeach()

  # dpkg-deb unpacks the package and packs it again with the new field: the
  # files as CPack packed them, owned by root, dated no later than
  # SOURCE_DATE_EPOCH (which packaging/cpack_config.cmake set).
  set(tree ${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/installed-size)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${tree}/DEBIAN/control control)
  string(REGEX MATCHALL "\nInstalled-Size: [0-9]+\n" fields "${control}")
  list(LENGTH fields count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${deb}: not one Installed-Size in its control file:\n${control}")
  endif()
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${size}\n" control "${control}")
  file(WRITE ${tree}/DEBIAN/control "${control}")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build ${tree} ${deb}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
