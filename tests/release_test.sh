#!/usr/bin/env bash
# Makes the release of the last commit twice, with packaging/release.sh as an
# unprivileged user, from two clones in folders of different names and
# depths, and checks what a player gets:
# - both give the same SHA256SUMS, which holds every file and passes
#   sha256sum -c; the first wrote nothing outside its folder and its scratch
#   (traced with strace);
# - the source tarball holds the files of the commit, readable by all;
# - the static games have no interpreter and need no library, are PIE with
#   relro and bind-now, and play: the x86-64 one in an empty root (a chroot
#   holding only the game), the aarch64 one under qemu-aarch64 with no -L;
# - the RPMs: License MIT, rpmlint finds no error but the missing signature,
#   and installed with rpm --root into a scratch root, the game plays;
# - every game shipped (both Debian packages, both RPMs, both tarballs and
#   the Windows zip, under wine) plays a short game of guesses written in
#   three scripts.
#   tests/release_test.sh [SOURCE_DIR]
# Run as root (the chroot and rpm --root need it); the release is made as
# the user nobody. Needs what packaging/release.sh needs, and strace,
# python3, qemu-user, rpmlint, wine and unzip. Changes not committed are
# not in it.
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

# Clones the commit into $1 and makes its release into $2 as the packager,
# the first under strace.
release() {
  local clone=$1 out=$2 trace=$work/release.trace
  git clone --quiet --no-checkout "$source" "$clone"
  git -C "$clone" checkout --quiet --detach "$commit"
  mkdir -p "$out"
  hand_to_packager
  local traced=()
  if [[ ! -e $trace ]]; then traced=(strace -f -y -qq -o "$trace" -e trace="$(python3 "$here/writes_outside.py" --calls)"); fi
  (cd "$clone" && packager "${traced[@]}" bash packaging/release.sh "$out") > "$out.log" 2>&1 ||
    { tail -n 60 "$out.log"; fail "the release in $clone"; }
  if ((${#traced[@]})) && ! python3 "$here/writes_outside.py" "$trace" "$clone" "$out" "$work/tmp" > "$work/outside"; then
    cat "$work/outside"
    fail "the release changed (or tried to) what lies outside its folder and its scratch"
  fi
}
release "$work/one/dice-guess" "$work/out"
release "$work/the-other/clone/at/a/later/time/dice-guess" "$work/again"
out=$work/out
cat "$out/SHA256SUMS"
diff "$out/SHA256SUMS" "$work/again/SHA256SUMS" || fail "two releases of $commit differ"

expected="SHA256SUMS
dice-guess-$version-1.aarch64.rpm
dice-guess-$version-1.x86_64.rpm
dice-guess-$version-linux-aarch64.tar.gz
dice-guess-$version-linux-x86_64.tar.gz
dice-guess-$version-win64.zip
dice-guess-$version.tar.gz
dice-guess_${version}_amd64.deb
dice-guess_${version}_arm64.deb"
[[ $(cd "$out" && LC_ALL=C ls) == "$expected" ]] || fail "the release holds: $(ls "$out")"
[[ $(awk '{ print $2 }' "$out/SHA256SUMS" | LC_ALL=C sort) == "$(sed 1d <<< "$expected")" ]] ||
  fail "SHA256SUMS does not name every file"
(cd "$out" && sha256sum --check --strict SHA256SUMS) > /dev/null || fail "sha256sum -c SHA256SUMS"

# The source: the files of the commit, readable by all.
git -C "$source" ls-tree -r --name-only "$commit" | sed "s|^|dice-guess-$version/|" | sort > "$work/tracked"
tar --list --file="$out/dice-guess-$version.tar.gz" | grep -v '/$' | sort > "$work/packed"
diff "$work/tracked" "$work/packed" || fail "the source tarball holds other files than the commit"
! tar --list --verbose --file="$out/dice-guess-$version.tar.gz" | grep -Ev '^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x) ' ||
  fail "the source tarball holds files that not everyone may read"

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
  day=$(date -u -d "@$(dpkg-parsechangelog -l "$source/packaging/changelog" -STimestamp)" '+%Y-%m-%d %H:%M')
  listing=$(tar --list --verbose --file="$out/$name.tar.gz" | awk '{ print $1, $2, $4, $5, $6 }')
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
  cmp "$work/$processor/$name/LICENSE" "$source/LICENSE" || fail "$name: another LICENSE"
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

# The RPMs: rpmlint, their license, and the game installed into a root of
# the test's own.
for arch in x86_64 aarch64; do
  rpm=$out/dice-guess-$version-1.$arch.rpm
  [[ $(rpm --query --package --queryformat '%{LICENSE}' "$rpm") == MIT ]] || fail "$rpm: not under the MIT license"
  lint=$(rpmlint "$rpm" 2>&1) || true
  errors=$(grep -E '^[^ ]+: E: ' <<< "$lint" | grep -v ' E: no-signature' || true)
  [[ -z $errors ]] || { echo "$lint"; fail "rpmlint reports errors in $rpm"; }
  grep -q '[0-9]\+ packages and [0-9]\+ specfiles checked' <<< "$lint" || { echo "$lint"; fail "rpmlint checked nothing"; }
  root=$work/rpm-root-$arch
  mkdir "$root"
  rpm --root "$root" --initdb
  rpm --root "$root" --install --ignorearch --nodeps "$rpm" || fail "rpm --root could not install $rpm"
done
plays "$work/rpm-root-x86_64/usr/bin/dice-guess"
plays qemu-aarch64 -L /usr/aarch64-linux-gnu "$work/rpm-root-aarch64/usr/bin/dice-guess"

# The Windows zip, under wine in a prefix of the test's own, whose server
# alone is stopped at the end.
python3 -m zipfile -e "$out/dice-guess-$version-win64.zip" "$work/windows"
export WINEPREFIX=$work/wine WINEDEBUG=-all
trap 'wineserver -k 2> /dev/null || true; remove_work' EXIT
mkdir -p "$WINEPREFIX"
setsid wineserver -p < /dev/null > /dev/null 2>&1 || true
wine wineboot < /dev/null > "$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; fail "wineboot"; }
plays wine "$work/windows/dice-guess-$version-win64/dice-guess.exe"

echo "release: the same files twice, each checked, and every game plays"
