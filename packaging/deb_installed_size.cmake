# Run by CPack on the Debian package it made, before it moves it into place:
# Installed-Size counted as dpkg-gencontrol counts it, from what the package
# holds: each file in KiB rounded up, and 1 for each folder (the top one
# too), symlink or other entry. CPack adds up the sizes that the file system
# gives folders too (4 KiB each on ext4, 1 KiB with 1 KiB blocks, less on
# tmpfs), which made the same package other bytes in another build folder.
# The control member alone is made anew; the files stay as CPack packed them.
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

  set(scratch ${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/installed-size)
  file(REMOVE_RECURSE ${scratch})
  file(MAKE_DIRECTORY ${scratch}/control)
  execute_process(COMMAND ar t ${deb} OUTPUT_VARIABLE members COMMAND_ERROR_IS_FATAL ANY)
  if(NOT members STREQUAL "debian-binary\ncontrol.tar.gz\ndata.tar.gz\n")
    message(FATAL_ERROR "${deb} holds other members than debian-binary, control.tar.gz and data.tar.gz: ${members}")
  endif()
  execute_process(COMMAND ar x ${deb} WORKING_DIRECTORY ${scratch} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND tar -tzf ../control.tar.gz WORKING_DIRECTORY ${scratch}/control
                  OUTPUT_VARIABLE control_files COMMAND_ERROR_IS_FATAL ANY)
  if(NOT control_files STREQUAL "./md5sums\n./control\n")
    message(FATAL_ERROR "${deb} holds other control files than md5sums and control: ${control_files}")
  endif()
  execute_process(COMMAND tar -xzf ../control.tar.gz WORKING_DIRECTORY ${scratch}/control COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${scratch}/control/control control)
  string(REGEX MATCHALL "\nInstalled-Size: [0-9]+\n" fields "${control}")
  list(LENGTH fields count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${deb}: not one Installed-Size in its control file:\n${control}")
  endif()
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${size}\n" control "${control}")
  file(WRITE ${scratch}/control/control "${control}")
  # As CPack packs them: owned by root, 644, dated SOURCE_DATE_EPOCH (which
  # packaging/cpack_config.cmake set); gzip -n dates the archive not at all,
  # ar D dates and owns its members by no one.
  execute_process(COMMAND tar --create --format=gnu --owner=root:0 --group=root:0 --mode=u=rw,go=r
                              --mtime=@$ENV{SOURCE_DATE_EPOCH} ./md5sums ./control
                  COMMAND gzip -9n
                  WORKING_DIRECTORY ${scratch}/control OUTPUT_FILE ${scratch}/control.tar.gz COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${deb})
  execute_process(COMMAND ar rcD ${deb} debian-binary control.tar.gz data.tar.gz WORKING_DIRECTORY ${scratch}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${scratch})
endforeach()
