#!/usr/bin/env bash
# The date that packages carry (packaging/source_date.cmake) against GNU
# date's reading of the same changelog trailers, and of the project's own
# changelog against dpkg-parsechangelog where that is installed.
#   source_date_test.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
source "$(dirname "$0")/work_folder.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The epoch that the packaging reads from the changelog in the folder $1.
packaging_date() {
  printf 'include("%s/packaging/source_date.cmake")\nmessage("$ENV{SOURCE_DATE_EPOCH}")\n' "$source" > "$work/print.cmake"
  env -u SOURCE_DATE_EPOCH cmake -DCPACK_DICE_GUESS_PACKAGING_DIR="$1" -P "$work/print.cmake" 2>&1
}

for date in 'Tue, 15 Dec 2026 00:00:00 +0000' 'Thu, 01 Jan 1970 00:00:00 +0000' 'Thu, 29 Feb 2024 23:59:59 -0830' \
            'Sat, 01 Jan 2000 09:09:09 +0900' 'Mon, 01 Mar 2100 12:00:00 +0100' 'Wed, 31 Dec 1969 23:00:00 -0100' \
            'Fri, 1 Jan 2016 00:00:00 +0545' 'Tue, 28 Feb 2040 13:14:15 +1400' 'Tue, 29 Feb 2000 12:00:00 +0000'; do
  printf 'dice-guess (1.0.1) unstable; urgency=medium\n\n  * Newer.\n\n -- A <a@example.invalid>  %s\n\n' "$date" > "$work/changelog"
  printf 'dice-guess (1.0.0) unstable; urgency=medium\n\n  * Older.\n\n -- A <a@example.invalid>  Mon, 01 Jan 2001 00:00:00 +0000\n' >> "$work/changelog"
  [[ $(packaging_date "$work") == "$(date -d "$date" +%s)" ]] || fail "$date: $(packaging_date "$work")"
done

# Trailers as Debian's tools write and read them: a name that is more than
# ASCII, a day padded with a space, spaces after the date.
for trailer in ' -- José Pérez <jp@example.invalid>  Tue, 15 Dec 2026 10:00:00 +0100' \
               ' -- A <a@example.invalid>  Sat,  5 Dec 2026 10:00:00 +0000' \
               ' -- A <a@example.invalid>  Tue, 15 Dec 2026 10:00:00 +0000  '; do
  printf 'dice-guess (1.0.0) unstable; urgency=medium\n\n  * A change.\n\n%s\n' "$trailer" > "$work/changelog"
  [[ $(packaging_date "$work") == "$(date -d "${trailer#*>  }" +%s)" ]] || fail "$trailer: $(packaging_date "$work")"
done

# A trailer with no date, or a date that is none, stops packaging.
for date in '15 Dec 2026' 'Tue, 35 Dec 2026 00:00:00 +0000' 'Fri, 30 Feb 2024 00:00:00 +0000' \
            'Thu, 29 Feb 2100 00:00:00 +0000' 'Tue, 15 Dec 2026 25:00:00 +0000' 'Tue, 15 Dox 2026 10:00:00 +0000'; do
  printf 'dice-guess (1.0.0) unstable; urgency=medium\n\n -- A <a@example.invalid>  %s\n' "$date" > "$work/changelog"
  [[ $(packaging_date "$work") == *'No date that can be read'* ]] || fail "$date was taken: $(packaging_date "$work")"
done

# A SOURCE_DATE_EPOCH given stands; an empty one is none; one that is no
# count of seconds stops packaging.
printf 'include("%s/packaging/source_date.cmake")\nmessage("$ENV{SOURCE_DATE_EPOCH}")\n' "$source" > "$work/print.cmake"
given() { SOURCE_DATE_EPOCH=$1 cmake -DCPACK_DICE_GUESS_PACKAGING_DIR="$source/packaging" -P "$work/print.cmake" 2>&1; }
[[ $(given 1234567890) == 1234567890 ]] || fail "a SOURCE_DATE_EPOCH given was not taken"
[[ $(given '') == "$(packaging_date "$source/packaging")" ]] || fail "an empty SOURCE_DATE_EPOCH was taken: $(given '')"
[[ $(given 'next week') == *'no count of seconds'* ]] || fail "a SOURCE_DATE_EPOCH of words was taken"

if command -v dpkg-parsechangelog > /dev/null; then
  expected=$(dpkg-parsechangelog -l "$source/packaging/changelog" -STimestamp)
  [[ $(packaging_date "$source/packaging") == "$expected" ]] || fail "packaging/changelog: not $expected"
fi
echo "source date: as date and dpkg-parsechangelog read it"
