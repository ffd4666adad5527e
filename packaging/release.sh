#!/usr/bin/env bash
# Makes every file of a release into the folder OUT:
#   dice-guess-VERSION.tar.gz                   the source: the files of the commit
#   dice-guess_VERSION_amd64.deb, _arm64.deb    for Debian and Ubuntu
#   dice-guess-VERSION-1.x86_64.rpm, .aarch64   for Fedora, openSUSE and the like
#   dice-guess-VERSION-linux-x86_64.tar.gz,     the static game, for any Linux
#     -linux-aarch64.tar.gz                     of the processor
#   dice-guess-VERSION-win64.zip                for Windows
#   dice-guess-VERSION-web.html                 the game as one page, for any browser
#   SHA256SUMS                                  the checksums of them all
#     bash packaging/release.sh OUT
# OUT must be empty or not yet exist; it gets the files once all are made.
# Everything is built from the source tarball, unpacked in a scratch folder
# of the script's own that goes at the end, with HOME and TMPDIR there too,
# and with no variable of the caller's but PATH, TMPDIR and SOURCE_DATE_EPOCH
# and no git configuration but the checkout's own: nothing is written
# outside OUT and that folder, no root is needed, and no flag or setting of
# the caller's gets in. Files are dated by packaging/changelog (or
# SOURCE_DATE_EPOCH), so that the same commit gives the same files wherever
# it is checked out. Changes not committed are refused, since they would not
# be released. Needs git, cmake, g++, g++-aarch64-linux-gnu,
# g++-mingw-w64-x86-64-posix, binutils, dpkg-dev, file, rpm, tar, gzip,
# zip, and emscripten with Node.js.
set -euo pipefail
# Started again in an environment of its own, marked by this process's id,
# which exec keeps.
if [[ ${DICE_GUESS_RELEASE_ENVIRONMENT-} != "$$" ]]; then
  exec env -i DICE_GUESS_RELEASE_ENVIRONMENT=$$ PATH="$PATH" ${TMPDIR+TMPDIR="$TMPDIR"} \
    ${SOURCE_DATE_EPOCH+SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH"} bash "$0" "$@"
fi
unset DICE_GUESS_RELEASE_ENVIRONMENT
umask 022  # every file readable by all, whoever makes them
export LC_ALL=C TZ=UTC
fail() { echo "release: $*" >&2; exit 1; }
(($# == 1)) && [[ -n $1 && $1 != *$'\n'* ]] || { echo "usage: bash packaging/release.sh OUT" >&2; exit 2; }
[[ ! -e $1 || -d $1 && -z $(ls -A -- "$1") ]] || fail "$1 is not an empty folder: a release goes into a folder of its own"
out=$(realpath --canonicalize-missing -- "$1")
checkout=$(cd "$(dirname "$0")/.." && pwd -P)
# Git reads no configuration of the system's or the caller's, and trusts
# the checkout whose script this is, whoever owns it.
export GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=safe.directory GIT_CONFIG_VALUE_0=$checkout
[[ $(git -C "$checkout" rev-parse --show-toplevel) == "$checkout" ]] || fail "$checkout is no git checkout"
# (Without optional locks git only reads the checkout, and refreshes no index.)
changes=$(GIT_OPTIONAL_LOCKS=0 git -C "$checkout" status --porcelain --untracked-files=no)
[[ -z $changes ]] || fail "changes in $checkout are not committed, so would not be released: $changes"
if [[ -z ${SOURCE_DATE_EPOCH-} ]]; then
  SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$checkout/packaging/changelog" -STimestamp) ||
    fail "the release is dated by dpkg-parsechangelog (dpkg-dev), or by SOURCE_DATE_EPOCH"
fi
[[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] || fail "SOURCE_DATE_EPOCH is no time in seconds: '$SOURCE_DATE_EPOCH'"
export SOURCE_DATE_EPOCH

[[ -z ${TMPDIR-} || $TMPDIR == /* ]] || fail "TMPDIR must be an absolute path: '$TMPDIR'"
scratch=$(mktemp -d -t dice-guess-release.XXXXXXXXXX) || fail "no scratch folder"
[[ $scratch == /*dice-guess-release.?????????? && -d $scratch && ! -L $scratch ]] ||
  fail "mktemp gave no folder of its own: '$scratch'"
trap 'rm -rf -- "$scratch"' EXIT
# CPack and rpmbuild build only where the path has no space, ; or the like.
[[ $scratch =~ ^[A-Za-z0-9/._+-]+$ ]] || fail "no release can be built under '$scratch': give TMPDIR a plainer path"
mkdir "$scratch/home" "$scratch/tmp" "$scratch/out" "$scratch/stage"
export HOME=$scratch/home TMPDIR=$scratch/tmp
files=$scratch/out

# Runs a step with its output in the log, shown if it fails.
step() {
  echo "== $*"
  "$@" >> "$scratch/log" 2>&1 || { tail -n 40 "$scratch/log" >&2; fail "failed: $*"; }
}

# The source tarball, as the build's dist target makes it with git archive.
step cmake -S "$checkout" -B "$scratch/dist" -DBUILD_TESTING=OFF
step cmake --build "$scratch/dist" --target dist
tarballs=("$scratch"/dist/dice-guess-*.tar.gz)
((${#tarballs[@]} == 1)) && [[ -f ${tarballs[0]} ]] || fail "the dist target made no one source tarball"
release=$(basename "${tarballs[0]}" .tar.gz)
step tar --extract --file="${tarballs[0]}" --directory="$scratch"
cp -- "${tarballs[0]}" "$files/"
cd "$scratch/$release"

# The game alone, no tests, for each system; the packages of the
# distributions by CPack.
for preset in play aarch64 static aarch64-static windows web; do
  step cmake --preset "$preset" -DBUILD_TESTING=OFF
  step cmake --build --preset "$preset" -j"$(nproc)"
done
for preset in deb rpm aarch64 aarch64-rpm; do
  step cpack --preset "$preset"
done
cp -- build/*.deb build/*.rpm build-aarch64/*.deb build-aarch64/*.rpm "$files/"

# What cmake --install puts in a folder NAME, from the build folder BUILD
# (with the install options that follow), stripped and dated, to be packed.
stage() {
  local build=$1 name=$2
  step cmake --install "$build" --strip --prefix "$scratch/stage/$name" "${@:3}"
  find "$scratch/stage/$name" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
}

# The static games in tarballs: names sorted, owned by root, readable by
# all, compressed without a name or time. The name tells the processor.
for build in build-static build-aarch64-static; do
  machine=$(readelf --file-header "$build/dice-guess" | sed -n 's/^ *Machine: *//p')
  case $machine in
    *X86-64) name=$release-linux-x86_64 ;;
    AArch64) name=$release-linux-aarch64 ;;
    *) fail "$build/dice-guess is for an unknown processor: $machine" ;;
  esac
  stage "$build" "$name" --component tarball
  step tar --create --file="$scratch/stage/$name.tar" --directory="$scratch/stage" --sort=name --format=gnu \
           --owner=0 --group=0 --numeric-owner --mode=a+rX,go-w "$name"
  gzip -9n < "$scratch/stage/$name.tar" > "$files/$name.tar.gz"
done

# The Windows game in a zip: names sorted, no owner, no folder entries,
# times in UTC (TZ above).
name=$release-win64
stage build-windows "$name"
(cd "$scratch/stage" && find "$name" -type f | sort | step zip -X -D -9 "$files/$name.zip" -@)

# The page, as it is: one file.
cp -- "build-web/$release-web.html" "$files/"

cd "$files"
made=(*)
sha256sum -- "${made[@]}" > SHA256SUMS
[[ ! -e $out || -z $(ls -A -- "$out") ]] || fail "$out was filled while the release was made"
mkdir -p -- "$out"
mv --no-clobber -- "$files"/* "$out"/
[[ -z $(ls -A -- "$files") ]] || fail "not every file could be moved into $out"
echo "release: ${#made[@]} files and SHA256SUMS in $out"
