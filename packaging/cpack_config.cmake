# Read by CPack for each package, once it has chosen the generator.
# CPack takes the folders it packs from as patterns: a [ or a * in them makes
# an empty package, which it reports as made.
if(CPACK_PACKAGE_DIRECTORY MATCHES "[][*?]")
  message(FATAL_ERROR "CPack cannot pack in a folder whose path holds [, ], * or ?: ${CPACK_PACKAGE_DIRECTORY}")
endif()
if(NOT CPACK_INSTALL_CMAKE_PROJECTS)
  message(FATAL_ERROR "The source release is made by git: cmake --build BUILD --target dist")
endif()
# The distributions' packages carry the game linked as their own programs
# are, against their C library; the static game goes in a tarball.
if(CPACK_DICE_GUESS_STATIC)
  message(FATAL_ERROR "A static build makes no package: packaging/release.sh packs its game in a tarball")
endif()

# Dated by the newest entry of the changelog, as Debian dates a package,
# unless the caller set SOURCE_DATE_EPOCH: CPack dates the files and the
# archive by it, and so does strip in the Windows program.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND dpkg-parsechangelog -l ${CPACK_DICE_GUESS_CHANGELOG} -STimestamp
                  OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status STREQUAL "0" OR NOT date MATCHES "^[0-9]+$")
    message(FATAL_ERROR "Packages are dated by dpkg-parsechangelog (Debian: dpkg-dev), or by SOURCE_DATE_EPOCH")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${date})
endif()

# The files laid out for a package: the components of CMakeLists.txt that it
# installs, each in turn from the same build.
macro(pack_components)
  list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 1 project)  # build folder, project name
  set(CPACK_INSTALL_CMAKE_PROJECTS)
  foreach(component IN ITEMS ${ARGN})
    list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${project} ${component} /)
  endforeach()
endmacro()

if(CPACK_GENERATOR STREQUAL "DEB")
  pack_components(manual deb)
  # What the game needs: the packages of the libraries it links, as
  # dpkg-shlibdeps names them. A cross build's libraries are the cross
  # compiler's copies, whose packages name them with the architecture
  # ("libc6:arm64", "libgcc-s1-arm64-cross"); on the target they are plain
  # libc6 and libgcc-s1, as a native build says.
  set(scratch ${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/shlibdeps)
  file(MAKE_DIRECTORY ${scratch}/debian)
  file(TOUCH ${scratch}/debian/control)
  list(TRANSFORM CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS PREPEND -l OUTPUT_VARIABLE search)
  execute_process(COMMAND dpkg-shlibdeps ${search} -O ${CPACK_DICE_GUESS_GAME} WORKING_DIRECTORY ${scratch}
                  OUTPUT_VARIABLE substvars ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status STREQUAL "0")  # its warning that the game is not where a Debian build puts it said only then
    message(FATAL_ERROR "dpkg-shlibdeps failed: ${errors}")
  endif()
  string(REGEX REPLACE "^shlibs:Depends=([^\n]*).*" "\\1" depends "${substvars}")
  string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" "" depends "${depends}")
  string(REPLACE "-${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}-cross" "" depends "${depends}")
  # The C library's version read from the game: the newest GLIBC_ version it
  # references, which the loader checks. dpkg-shlibdeps gives the version of
  # the build machine's C library wherever its package has no symbols file,
  # as the cross compiler's has not (2.36 for arm64, though the game calls
  # nothing past 2.35). A version that names an ABI rather than a release
  # counts as the release that brought it: relative relocations packed (-z
  # pack-relative-relocs, in some distributions' flags), 2.36, which neither
  # dpkg-shlibdeps nor the game's symbols show.
  execute_process(COMMAND ${CPACK_DICE_GUESS_READELF} -V -W ${CPACK_DICE_GUESS_GAME}
                  OUTPUT_VARIABLE version_references COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "Name: GLIBC_[0-9.]+" versions "${version_references}")
  string(REGEX MATCHALL "Name: GLIBC_[A-Z][A-Z_]*" abi_references "${version_references}")
  list(REMOVE_DUPLICATES abi_references)
  if(abi_references STREQUAL "Name: GLIBC_ABI_DT_RELR")
    list(APPEND versions "Name: GLIBC_2.36")
  elseif(abi_references)
    message(FATAL_ERROR "${CPACK_DICE_GUESS_GAME} asks for C library ABIs of no known release: ${abi_references}")
  endif()
  list(TRANSFORM versions REPLACE "^Name: GLIBC_" "")
  list(SORT versions COMPARE NATURAL)
  set(floor "")
  if(versions)
    list(GET versions -1 floor)
  endif()
  if(floor STREQUAL "" OR NOT depends MATCHES "(^|, )libc6( \\([^)]*\\))?(,|$)")
    message(FATAL_ERROR "No C library version read from ${CPACK_DICE_GUESS_GAME}: ${depends}")
  endif()
  string(REGEX REPLACE "(^|, )libc6( \\([^)]*\\))?(,|$)" "\\1libc6 (>= ${floor})\\3"
         CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  # Its Installed-Size as dpkg-gencontrol counts it, whatever the file system.
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_installed_size.cmake)
endif()

if(CPACK_GENERATOR STREQUAL "RPM")
  pack_components(game manual license)
  set(CPACK_PACKAGE_RELOCATABLE OFF)  # installed where it was built for, as the RPM world's packages are
  # Its %changelog made from the Debian one, entry by entry, newest first:
  # "* Tue Dec 15 2026 NAME <MAIL> - VERSION-RELEASE", then the items, each
  # "- " and its lines after the first indented by two; % doubled, which rpm
  # would take for a macro.
  set(changelog "")
  foreach(entry RANGE 999)  # up to the changelog's end
    set(parse dpkg-parsechangelog -l ${CPACK_DICE_GUESS_CHANGELOG} --offset ${entry} --count 1)
    foreach(field Version Maintainer Date)
      execute_process(COMMAND ${parse} -S${field} OUTPUT_VARIABLE ${field} OUTPUT_STRIP_TRAILING_WHITESPACE
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    if(Version STREQUAL "")
      break()
    endif()
    execute_process(COMMAND ${parse} -SChanges  # an empty line, the entry's title, then the items
                    COMMAND sed -e 1,2d -e "/^\\.$/d" -e "s/^  \\* /- /" -e "s/^    /  /" -e "s/%/%%/g"
                    OUTPUT_VARIABLE changes COMMAND_ERROR_IS_FATAL ANY)
    # "Tue, 15 Dec 2026 00:00:00 +0000", rpm's way:
    string(REGEX REPLACE "^([A-Za-z]+), ([0-9]+) ([A-Za-z]+) ([0-9]+) .*" "\\1 \\3 \\2 \\4" day "${Date}")
    string(APPEND changelog "* ${day} ${Maintainer} - ${Version}-${CPACK_RPM_PACKAGE_RELEASE}\n${changes}\n")
  endforeach()
  set(CPACK_RPM_CHANGELOG_FILE ${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/rpm-changelog)
  file(WRITE ${CPACK_RPM_CHANGELOG_FILE} "${changelog}")
  # rpmbuild adds nothing to what CPack laid out and stripped (with the
  # target's strip, which rpm's own scripts would not use), and writes in the
  # build folder alone: its scripts, and the database that it checks build
  # dependencies against, which Debian's rpm keeps in HOME. The package is
  # dated by SOURCE_DATE_EPOCH, its files no later than that, on a build
  # host of no name.
  set(CPACK_RPM_SPEC_MORE_DEFINE "%define __spec_install_post %{nil}
%define debug_package %{nil}
%define _build_id_links none
%define _tmppath %{_topdir}/tmp
%define _dbpath %{_topdir}/rpmdb
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _buildhost reproducible
%define packager ${CPACK_PACKAGE_CONTACT}")
endif()
