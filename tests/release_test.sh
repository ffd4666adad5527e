#!/usr/bin/env bash
# Makes the release of the last commit twice, with packaging/release.sh as an
# unprivileged user, from two clones in folders of different names and
# depths, under umasks 022 and 077, and checks what a player gets:
# - both give the same SHA256SUMS, which holds every file and passes
#   sha256sum -c; the first wrote nothing outside its folder and its scratch
#   (traced with strace), and neither left its scratch behind;
# - the source tarball holds the files of the commit, byte for byte; there
#   the README's first command builds and plays the game, its second passes,
#   and the script refuses to make a release, as it does with no folder,
#   one not empty, or changes not committed;
# - the amd64 Debian package is the one a git checkout makes;
# - the static games have no interpreter and need no library, are PIE with
#   relro and bind-now, and play: the x86-64 one in an empty root (a chroot
#   holding only the game), the aarch64 one under qemu-aarch64 with no -L;
# - the RPMs install with rpm --root into a scratch root, and the game plays;
# - the zip holds the Windows game, its license and how to play, with no
#   owner in it; the page is one file of at most 400 KB that names no other,
#   and plays in Chromium where the machine has it;
# - every game shipped (both Debian packages, both RPMs, both tarballs and
#   the Windows zip, under wine) plays a short game of guesses written in
#   three scripts.
#   tests/release_test.sh [SOURCE_DIR]
# Run as root (the chroot and rpm --root need it); the release is made as
# the user nobody. Needs what packaging/release.sh needs, and strace,
# python3, qemu-user, wine and what the README's test command needs.
# Changes not committed are not in it.
set -euo pipefail
source=$(cd "${1:-$(dirname "$0")/..}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
commit=$(git -C "$source" rev-parse HEAD)
source "$here/work_folder.sh"
source "$here/packager.sh"
source "$here/game_texts.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
((EUID == 0)) || fail "run as root: the empty root and rpm --root need it"
version=1.0.0
clone=$work/one/dice-guess

# Clones the commit into $1 and makes its release into $2 as the packager,
# the first under strace; the scratch folder must be gone after it.
release() {
  local clone=$1 out=$2 trace=$work/release.trace
  git clone --quiet --no-hardlinks --no-checkout "$source" "$clone"  # its own files, to give to the packager
  git -C "$clone" checkout --quiet --detach "$commit"
  hand_to_packager
  local traced=()
  if [[ ! -e $trace ]]; then traced=(strace -f -y -qq -o "$trace" -e trace="$(python3 "$here/writes_outside.py" --calls)"); fi
  (cd "$clone" && packager "${traced[@]}" bash packaging/release.sh "$out") > "$out.log" 2>&1 ||
    { tail -n 60 "$out.log"; fail "the release in $clone"; }
  if ((${#traced[@]})) && ! python3 "$here/writes_outside.py" "$trace" "$clone" "$out" "$work/tmp" > "$work/outside"; then
    cat "$work/outside"
    fail "the release changed (or tried to) what lies outside its folder and its scratch"
  fi
  [[ -z $(ls -A "$work/tmp") ]] || fail "the release left in the temporary folder: $(ls -A "$work/tmp")"
}
release "$clone" "$work/out"
PACKAGER_UMASK=077 release "$work/the-other/clone/at/a/later/time/dice-guess" "$work/again"
[[ -z $(find "$work/again" \( -type f ! -perm 644 \) -o \( -type d ! -perm 755 \)) ]] ||
  fail "under umask 077 the release is not readable by all: $(ls -lA "$work/again")"
out=$work/out
cat "$out/SHA256SUMS"
diff "$out/SHA256SUMS" "$work/again/SHA256SUMS" || fail "two releases of $commit differ"

expected="SHA256SUMS
dice-guess-$version-1.aarch64.rpm
dice-guess-$version-1.x86_64.rpm
dice-guess-$version-linux-aarch64.tar.gz
dice-guess-$version-linux-x86_64.tar.gz
dice-guess-$version-web.html
dice-guess-$version-win64.zip
dice-guess-$version.tar.gz
dice-guess_${version}_amd64.deb
dice-guess_${version}_arm64.deb"
[[ $(cd "$out" && LC_ALL=C ls) == "$expected" ]] || fail "the release holds: $(ls "$out")"
[[ $(awk '{ print $2 }' "$out/SHA256SUMS" | LC_ALL=C sort) == "$(sed 1d <<< "$expected")" ]] ||
  fail "SHA256SUMS does not name every file"
(cd "$out" && sha256sum --check --strict SHA256SUMS) > /dev/null || fail "sha256sum -c SHA256SUMS"

# The source: the files of the commit, byte for byte, readable by all.
git -C "$source" ls-tree -r --name-only "$commit" | sed "s|^|dice-guess-$version/|" | sort > "$work/tracked"
tar --list --file="$out/dice-guess-$version.tar.gz" | grep -v '/$' | sort > "$work/packed"
diff "$work/tracked" "$work/packed" || fail "the source tarball holds other files than the commit"
! tar --list --verbose --file="$out/dice-guess-$version.tar.gz" | grep -Ev '^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x) ' ||
  fail "the source tarball holds files that not everyone may read"
mkdir "$work/unpacked"
tar --extract --file="$out/dice-guess-$version.tar.gz" --directory="$work/unpacked"
unpacked=$work/unpacked/dice-guess-$version
diff --recursive --no-dereference --exclude=.git "$clone" "$unpacked" ||
  fail "the source tarball holds other bytes than the commit"
hand_to_packager
# When the release is dated, in seconds.
epoch=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$unpacked/packaging/changelog" -STimestamp)}

# In DIR, logged to DIR.log: runs the shell command COMMAND as the packager.
in_tree() {
  local dir=$1 command=$2
  (cd "$dir" && packager bash -c "$command") >> "$dir.log" 2>&1 || { tail -n 60 "$dir.log"; fail "in $dir: $command"; }
}
# There, the README's two commands: the game builds and plays, the tests pass.
play_command=$(bash "$here/readme_command.sh" play "$unpacked/README.md")
test_command=$(bash "$here/readme_command.sh" test "$unpacked/README.md")
in_tree "$unpacked" "printf '3\\nno\\n' | { $play_command; } > played.txt"
[[ $(tail -n 1 "$unpacked/played.txt") == *"${texts[replay_prompt]}${texts[ending]}" ]] ||
  fail "the README's first command played no game in the source tarball: $(cat "$unpacked/played.txt")"
in_tree "$unpacked" "$test_command"
# The Debian package of a git checkout, the release's to the byte.
in_tree "$clone" "CMAKE_BUILD_PARALLEL_LEVEL=$(nproc) cmake --workflow --preset deb"
cmp "$clone/build/dice-guess_${version}_amd64.deb" "$out/dice-guess_${version}_amd64.deb" ||
  fail "the Debian package of a git checkout is not the release's"

# What the script refuses, saying why, leaving no folder where it made none
# and nothing in the temporary folder: where it runs | its environment |
# exit status | the folder, or none | what it says. Among them a clone with
# a change, the source tarball, which is no checkout, and a zip that fails
# once everything else is made.
echo old > "$work/not-empty"
packager mkdir "$work/full" && packager cp "$work/not-empty" "$work/full/"
git clone --quiet --no-hardlinks --no-checkout "$source" "$work/changed"
git -C "$work/changed" checkout --quiet --detach "$commit"
echo "# a change" >> "$work/changed/README.md"
mkdir -p "$work/stub" "$work/tmp;x"
printf '#!/bin/sh\nexit 1\n' > "$work/stub/zip"
chmod +x "$work/stub/zip"
hand_to_packager
refusals=(
  "$clone||2||usage: bash packaging/release.sh OUT"
  "$clone||2|a folder whose name ends in a line break|usage: bash packaging/release.sh OUT"
  "$clone||1|$work/full|is not an empty folder"
  "$work/changed||1|$work/refused|are not committed, so would not be released"
  "$unpacked||1|$work/refused|is no git checkout"
  "$clone|SOURCE_DATE_EPOCH=yesterday|1|$work/refused|SOURCE_DATE_EPOCH is no time in seconds"
  "$clone|TMPDIR=tmp|1|$work/refused|TMPDIR must be an absolute path"
  "$clone|TMPDIR=$work/tmp;x|1|$work/refused|no release can be built under"
  "$clone|PATH=$work/stub:$PATH|1|$work/refused|failed: zip"
)
for row in "${refusals[@]}"; do
  IFS='|' read -r tree environment status folder says <<< "$row"
  if [[ $folder == "a folder whose name ends in a line break" ]]; then folder=$work/refused$'\n'; fi
  got=0
  said=$(cd "$tree" && packager env ${environment:+"$environment"} bash packaging/release.sh ${folder:+"$folder"} 2>&1) ||
    got=$?
  ((got == status)) && [[ $said == *"$says"* ]] || fail "'$row': status $got, said: $said"
  [[ ! -e $work/refused ]] || fail "'$row' made its folder"
  [[ ! -e $work/refused$'\n' ]] || fail "'$row' made a folder"
  [[ -z $(ls -A "$work/tmp") && -z $(ls -A "$work/tmp;x") ]] || fail "'$row' left: $(ls -A "$work/tmp" "$work/tmp;x")"
done
[[ $(ls -A "$work/full") == not-empty ]] || fail "a refused release touched the folder that was not empty"

# Plays three turns, guessing 3 in Arabic-Indic, Devanagari and fullwidth
# digits, with the game's command $@; each turn's verdict must follow from
# the die shown, and the game end as asked, with status 0.
three_scripts=$'\xd9\xa3\nyes\n\xe0\xa5\xa9\nyes\n\xef\xbc\x93\nno\n'
plays() {
  local shown status=0
  shown=$(printf '%s' "$three_scripts" | "$@" 2>&1 | tr -d '\r') || status=$?
  ((status == 0)) || fail "$* ended with status $status: $shown"
  local reveal=${texts[reveal]} pattern
  pattern="^$(literally "${reveal%%"{dice}"*}")([1-6])$(literally "${reveal#*"{dice}"}")\$"
  local turns=0 line dice=
  while IFS= read -r line; do
    if [[ -n $dice ]]; then
      if ((dice == 3)); then [[ $line == "${texts[won]}" ]] || fail "$*: a 3 guessed, $dice shown, then: $line"
      else [[ $line == "${texts[lost]}" ]] || fail "$*: a 3 guessed, $dice shown, then: $line"; fi
      dice=
    elif [[ $line =~ $pattern ]]; then
      dice=${BASH_REMATCH[1]}
      turns=$((turns + 1))
    fi
  done <<< "$shown"
  ((turns == 3)) || fail "$*: $turns turns, not 3: $shown"
  [[ $(tail -n 1 <<< "$shown") == "${texts[replay_prompt]}${texts[ending]}" ]] || fail "$*: did not end as asked: $shown"
}

# The static games: what the tarball holds, and the game itself.
for processor in x86_64 aarch64; do
  name=dice-guess-$version-linux-$processor
  day=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')
  listing=$(tar --utc --list --verbose --file="$out/$name.tar.gz" | awk '{ print $1, $2, $4, $5, $6 }')
  [[ $listing == "drwxr-xr-x 0/0 $day $name/
-rw-r--r-- 0/0 $day $name/LICENSE
-rwxr-xr-x 0/0 $day $name/dice-guess
-rw-r--r-- 0/0 $day $name/dice-guess.6
-rw-r--r-- 0/0 $day $name/how-to-play.txt" ]] || fail "$name.tar.gz holds: $listing"
  mkdir "$work/$processor"
  tar --extract --file="$out/$name.tar.gz" --directory="$work/$processor"
  game=$work/$processor/$name/dice-guess
  elf=$(readelf --file-header --program-headers --dynamic --wide "$game")
  grep -q 'Type: *DYN ' <<< "$elf" || fail "$name: not position-independent"
  ! grep -qE 'INTERP|\(NEEDED\)' <<< "$elf" || fail "$name: asks for a loader or libraries"
  grep -q 'GNU_RELRO' <<< "$elf" || fail "$name: no relro"
  grep -qE '\(FLAGS\).*BIND_NOW' <<< "$elf" || fail "$name: not bound now"
  cmp "$work/$processor/$name/LICENSE" "$unpacked/LICENSE" || fail "$name: another LICENSE"
done
# An empty root but for the game: no loader, no library, no /dev.
mkdir "$work/empty-root"
cp "$work/x86_64/dice-guess-$version-linux-x86_64/dice-guess" "$work/empty-root/"
plays chroot --userspec=nobody:nogroup "$work/empty-root" /dice-guess
[[ $(cd "$work/empty-root" && find . | sort) == $'.\n./dice-guess' ]] || fail "the empty root holds more than the game"
# No -L and no QEMU_LD_PREFIX: there is no loader to find.
plays env -u QEMU_LD_PREFIX qemu-aarch64 "$work/aarch64/dice-guess-$version-linux-aarch64/dice-guess"

# The Debian packages, unpacked.
for arch in amd64 arm64; do
  dpkg-deb --extract "$out/dice-guess_${version}_$arch.deb" "$work/deb-$arch"
done
plays "$work/deb-amd64/usr/games/dice-guess"
plays qemu-aarch64 -L /usr/aarch64-linux-gnu "$work/deb-arm64/usr/games/dice-guess"

# The RPMs, installed into a root of the test's own (rpmlint and the
# package's header are install_test.sh's).
for arch in x86_64 aarch64; do
  root=$work/rpm-root-$arch
  mkdir "$root"
  rpm --root "$root" --initdb
  rpm --root "$root" --install --ignorearch --nodeps "$out/dice-guess-$version-1.$arch.rpm" ||
    fail "rpm --root could not install the $arch RPM"
done
plays "$work/rpm-root-x86_64/usr/bin/dice-guess"
plays qemu-aarch64 -L /usr/aarch64-linux-gnu "$work/rpm-root-aarch64/usr/bin/dice-guess"

# The Windows zip, under wine in a prefix of the test's own, whose server
# alone is stopped at the end.
zip=$out/dice-guess-$version-win64.zip
[[ $(python3 -m zipfile -l "$zip" | awk 'NR > 1 { print $1 }') == "dice-guess-$version-win64/LICENSE.txt
dice-guess-$version-win64/dice-guess.exe
dice-guess-$version-win64/how-to-play.txt" ]] || fail "the zip holds: $(python3 -m zipfile -l "$zip")"
# No extra field (no owner, no time of its own), and each entry dated by the
# changelog in UTC, to the two seconds a zip's time can tell.
python3 - "$zip" "$epoch" <<'PY' ||
import sys, time, zipfile
day = time.gmtime(int(sys.argv[2]) // 2 * 2)[:6]
entries = zipfile.ZipFile(sys.argv[1]).infolist()
sys.exit(any(entry.extra or entry.date_time != day for entry in entries))
PY
  fail "the zip names owners or times of its own, or is not dated by the changelog in UTC"
python3 -m zipfile -e "$zip" "$work/windows"
export WINEPREFIX=$work/wine WINEDEBUG=-all
trap 'wineserver -k 2> /dev/null || true; remove_work' EXIT
mkdir -p "$WINEPREFIX"
setsid wineserver -p < /dev/null > /dev/null 2>&1 || true
wine wineboot < /dev/null > "$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; fail "wineboot"; }
plays wine "$work/windows/dice-guess-$version-win64/dice-guess.exe"

# The page: one file of at most 400 KB that names no other (no src= or
# href=), so that it plays opened from disk, offline.
page=$out/dice-guess-$version-web.html
cmake -DPAGE="$page" -P "$here/browser/one_file.cmake" > /dev/null || fail "the page is not one file of at most 400 KB"
# It plays the game's rows of the browser tests in Chromium, where this
# machine has node, chromium and the checkout's playwright-core (npm ci in
# tests/browser); elsewhere they skip, and this says so.
if command -v node > /dev/null; then
  DICE_GUESS_PAGE=$page GAME_TEXTS=$here/game_texts.txt BROWSER_TEST_OUTPUT=$work \
    node --test "$here/browser/game_test.mjs" > "$work/page.log" 2>&1 || { cat "$work/page.log"; fail "the page does not play"; }
  ! grep 'browser tests skipped: ' "$work/page.log" || echo "release: the page was not played in a browser"
else
  echo "release: the page was not played in a browser: no node"
fi

echo "release: the same files twice, each checked, and every game plays"
