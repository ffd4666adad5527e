#!/usr/bin/env bash
# The committed icon is what packaging/windows/make_icon.sh draws from its
# drawings: its images at 16, 32, 48 and 256 pixels, each with the same
# pixels as the drawing gives at that size.
#   windows_icon_test.sh ICON
# Skipped (77) where rsvg-convert or icotool is missing.
set -euo pipefail
(($# == 1)) || { echo "usage: windows_icon_test.sh ICON" >&2; exit 2; }
icon=$1
for tool in rsvg-convert:librsvg2-bin icotool:icoutils; do
  command -v "${tool%:*}" > /dev/null || { echo "SKIP: no ${tool%:*} (Debian's ${tool#*:})"; exit 77; }
done
source "$(dirname "$0")/work_folder.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

sizes="--icon --index=1 --width=16 --height=16 --bit-depth=32 --palette-size=0
--icon --index=2 --width=32 --height=32 --bit-depth=32 --palette-size=0
--icon --index=3 --width=48 --height=48 --bit-depth=32 --palette-size=0
--icon --index=4 --width=256 --height=256 --bit-depth=32 --palette-size=0"
listed=$(icotool --list "$icon") || fail "$icon: not an icon"
[[ $listed == "$sizes" ]] || fail "$icon has the images"$'\n'"$listed"$'\n'"not"$'\n'"$sizes"

bash "$(dirname "$0")/../packaging/windows/make_icon.sh" "$work/drawn.ico"
if cmp -s "$icon" "$work/drawn.ico"; then
  echo "$icon: what make_icon.sh draws, byte for byte"
  exit 0
fi
# Another build of the PNG library may pack the same pixels otherwise: the
# images are compared as bitmaps, which icotool writes from the pixels alone.
for name in committed drawn; do
  mkdir "$work/$name"
  [[ $name == committed ]] && from=$icon || from=$work/drawn.ico
  icotool --extract --output="$work/$name" "$from"
  icotool --create --bit-depth=32 --output="$work/$name.bitmaps.ico" "$work/$name"/*_{1,2,3,4}_*.png
done
cmp -s "$work/committed.bitmaps.ico" "$work/drawn.bitmaps.ico" ||
  fail "$icon: not the pixels that make_icon.sh draws; run it and commit the icon"
echo "$icon: the pixels that make_icon.sh draws"
