# The Windows program's resources, compiled by windres as CMake's RC
# language: its icon (packaging/windows/dice-guess.ico, drawn from the SVGs
# beside it by make_icon.sh), a version that Explorer's Properties show, and a
# manifest (run as the invoking user, on Windows 7 to 11). The version and
# names come from project() and the package's settings, the copyright and
# the license's name from LICENSE, so that the .exe says what the zip and the
# packages say. Included by CMakeLists.txt once the target dice-guess is made.
enable_language(RC)

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE dice_guess_license LIMIT_COUNT 1)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE dice_guess_copyright REGEX "^Copyright " LIMIT_COUNT 1)
string(SUBSTRING "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}" 0 1 first_letter)
string(SUBSTRING "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}" 1 -1 other_letters)
string(TOUPPER "${first_letter}" first_letter)
set(dice_guess_file_description "${first_letter}${other_letters}")

# Windows versions have four numbers.
# The parts that project() leaves out are empty, and drop out of the list
# before the zeros that stand for them.
set(dice_guess_version_numbers ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
                               ${PROJECT_VERSION_TWEAK} 0 0 0 0)
list(SUBLIST dice_guess_version_numbers 0 4 dice_guess_version_numbers)
list(JOIN dice_guess_version_numbers "," dice_guess_version_commas)
list(JOIN dice_guess_version_numbers "." dice_guess_version_4)

set(dice_guess_icon ${PROJECT_SOURCE_DIR}/packaging/windows/dice-guess.ico)
set(dice_guess_manifest ${PROJECT_BINARY_DIR}/dice-guess.manifest)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/dice-guess.manifest.in ${dice_guess_manifest} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/dice-guess.rc.in ${PROJECT_BINARY_DIR}/dice-guess.rc @ONLY)

target_sources(dice-guess PRIVATE ${PROJECT_BINARY_DIR}/dice-guess.rc)
# windres reads these files: the program is built again when they change.
set_property(SOURCE ${PROJECT_BINARY_DIR}/dice-guess.rc APPEND PROPERTY OBJECT_DEPENDS
             ${dice_guess_icon} ${dice_guess_manifest})
