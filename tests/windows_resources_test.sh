#!/usr/bin/env bash
# The resources of the built Windows program, as Debian's tools for them read
# them: its icon is the committed one at 16, 32, 48 and 256 pixels; its
# version block carries the project's version, names and description, and
# LICENSE's copyright and license; its manifest runs the game as the invoking
# user on Windows 7 to 11 and leaves the console's code page alone.
#   windows_resources_test.sh GAME.exe WINDRES VERSION NAME VENDOR SUMMARY LICENSE ICON
# Skipped (77) where wrestool, icotool or xmllint is missing.
set -euo pipefail
usage="usage: windows_resources_test.sh GAME.exe WINDRES VERSION NAME VENDOR SUMMARY LICENSE ICON"
(($# == 8)) || { echo "$usage" >&2; exit 2; }
exe=$1 windres=$2 version=$3 name=$4 vendor=$5 summary=$6 license=$7 icon=$8
for tool in wrestool:icoutils icotool:icoutils xmllint:libxml2-utils; do
  command -v "${tool%:*}" > /dev/null || { echo "SKIP: no ${tool%:*} (Debian's ${tool#*:})"; exit 77; }
done
source "$(dirname "$0")/work_folder.sh"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The icon that Explorer shows is the first group: the only one, numbered 1.
groups=$(wrestool --list --type=14 "$exe")
[[ $groups == "--type=14 --name=1 "* && $groups != *$'\n'* ]] || fail "icon groups: ${groups:-none}"
wrestool --extract --type=14 --name=1 "$exe" > "$work/group.ico"
# wrestool pads the icon file it makes with zeros.
size=$(stat -c %s "$icon")
padding=$(tail -c +$((size + 1)) "$work/group.ico" | tr -d '\0' | wc -c)
cmp -s -n "$size" "$work/group.ico" "$icon" && ((padding == 0)) || fail "the program's icon is not $icon"
sizes="--icon --index=1 --width=16 --height=16 --bit-depth=32 --palette-size=0
--icon --index=2 --width=32 --height=32 --bit-depth=32 --palette-size=0
--icon --index=3 --width=48 --height=48 --bit-depth=32 --palette-size=0
--icon --index=4 --width=256 --height=256 --bit-depth=32 --palette-size=0"
listed=$(icotool --list "$work/group.ico" 2>&1) || true
[[ $listed == "$sizes" ]] || fail "the program's icon has the images"$'\n'"$listed"

# Windows versions have four numbers: those project() leaves out are zeros.
IFS=. read -r -a numbers <<< "$version.0.0.0"
commas="${numbers[0]}, ${numbers[1]}, ${numbers[2]}, ${numbers[3]}"
"$windres" --input="$exe" --output-format=rc > "$work/resources.rc"
sed -n '/^1 VERSIONINFO$/,/^END$/p' "$work/resources.rc" > "$work/version.rc"
# No FILEFLAGS line: none set, a released program.
cat > "$work/expected.rc" << EXPECTED
1 VERSIONINFO
 FILEVERSION $commas
 PRODUCTVERSION $commas
 FILEFLAGSMASK 0x3f
 FILEOS 0x40004
 FILETYPE 0x1
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "CompanyName", "$vendor"
      VALUE "FileDescription", "${summary^}"
      VALUE "FileVersion", "$version"
      VALUE "InternalName", "$name"
      VALUE "LegalCopyright", "$(grep -m 1 '^Copyright ' "$license")"
      VALUE "License", "$(head -n 1 "$license")"
      VALUE "OriginalFilename", "$name.exe"
      VALUE "ProductName", "$name"
      VALUE "ProductVersion", "$version"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200
  END
END
EXPECTED
diff -u "$work/expected.rc" "$work/version.rc" >&2 || fail "the version block is not the one above (-), but (+)"

wrestool --extract --raw --type=24 --name=1 "$exe" > "$work/manifest.xml"
if xmllint --noout "$work/manifest.xml"; then
  query() { xmllint --xpath "$1" "$work/manifest.xml" 2> /dev/null || true; }
  # How many elements of a name there are, of any namespace, and the given
  # attributes of the first.
  described() {
    local element="//*[local-name()='$1']" what
    what="count($element), ''"
    shift
    for attribute; do what+=", ' ', $element/@$attribute"; done
    query "concat($what)"
  }
  identity=$(described assemblyIdentity name version)
  [[ $identity == "1 $name ${numbers[0]}.${numbers[1]}.${numbers[2]}.${numbers[3]}" ]] ||
    fail "assemblyIdentity (count, name, version): $identity"
  level=$(described requestedExecutionLevel level uiAccess)
  [[ $level == "1 asInvoker false" ]] || fail "requestedExecutionLevel (count, level, uiAccess): $level"
  systems=$(query "//*[local-name()='supportedOS']/@Id" | sed 's/^ *Id="\(.*\)"$/\1/' | sort)
  supported=(
    '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}'  # Windows 7
    '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}'  # Windows 8
    '{1f676c76-80e1-4239-95bb-83d0f6d0da78}'  # Windows 8.1
    '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'  # Windows 10 and 11
  )
  expected_systems=$(printf '%s\n' "${supported[@]}" | sort)
  [[ $systems == "$expected_systems" ]] || fail "supported systems:"$'\n'"$systems"
  # The console keeps the code page the user has.
  [[ $(described activeCodePage) == 0 ]] || fail "the manifest sets a code page"
else
  fail "the program's manifest is not XML"
fi

((failures == 0)) || exit 1
echo "$exe: icon, version $version of $name and manifest as they should be"
