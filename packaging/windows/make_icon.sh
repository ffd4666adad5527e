#!/usr/bin/env bash
# Draws the Windows program's icon from its drawings beside this script: the
# die at 16 pixels from dice-guess-16.svg, at 32, 48 and 256 from
# dice-guess.svg, each image kept as a PNG in the .ico. Needs rsvg-convert
# (librsvg2-bin) and icotool (icoutils); the same tools give the same bytes.
# Run it after changing a drawing, and commit the .ico with it:
#   bash packaging/windows/make_icon.sh [ICON]    (packaging/windows/dice-guess.ico if none)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
icon=${1:-$here/dice-guess.ico}
source "$here/../../tests/work_folder.sh"
images=()
for size in 16 32 48 256; do
  drawing=$here/dice-guess.svg
  ((size > 16)) || drawing=$here/dice-guess-16.svg
  rsvg-convert --width="$size" --height="$size" --output="$work/$size.png" "$drawing"
  images+=(--raw="$work/$size.png")
done
icotool --create --output="$icon" "${images[@]}"
