#!/usr/bin/env bash
# Makes every file of a release into the folder OUT:
#   dice-guess-VERSION.tar.gz                   the source: the files of the commit
#   dice-guess_VERSION_amd64.deb, _arm64.deb    for Debian and Ubuntu
#   dice-guess-VERSION-1.x86_64.rpm, .aarch64   for Fedora, openSUSE and the like
#   dice-guess-VERSION-linux-x86_64.tar.gz,     the static game, for any Linux
#     -linux-aarch64.tar.gz                     of the processor
#   dice-guess-VERSION-win64.zip                for Windows
#   SHA256SUMS                                  the checksums of them all
#     bash packaging/release.sh OUT
# OUT must be empty or not yet exist. Everything is built from the source
# tarball, unpacked in a scratch folder of the script's own that goes at the
# end, with HOME and TMPDIR there too: nothing is written outside OUT and that
# folder, and no root is needed. Files are dated by packaging/changelog (or
# SOURCE_DATE_EPOCH), so that the same commit gives the same files wherever
# it is checked out. Changes not committed are refused, since they would not
# be in the release. Needs git, cmake, g++, g++-aarch64-linux-gnu,
# g++-mingw-w64-x86-64-posix, dpkg-dev, rpm, tar and gzip.
set -euo pipefail
umask 022  # every file of a release readable by all, whoever makes it
fail() { echo "release: $*" >&2; exit 1; }
(($# == 1)) && [[ -n $1 ]] || { echo "usage: bash packaging/release.sh OUT" >&2; exit 2; }
checkout=$(cd "$(dirname "$0")/.." && pwd -P)
mkdir -p -- "$1"
out=$(cd -- "$1" && pwd -P)
[[ -z $(ls -A -- "$out") ]] || fail "$out is not empty: a release goes into a folder of its own"
[[ $(git -C "$checkout" rev-parse --show-toplevel) == "$checkout" ]] || fail "$checkout is no git checkout"
# (Without optional locks git only reads the checkout, and refreshes no index.)
changes=$(GIT_OPTIONAL_LOCKS=0 git -C "$checkout" status --porcelain --untracked-files=no)
[[ -z $changes ]] || fail "changes in $checkout are not committed, so would not be released: $changes"

scratch=$(mktemp -d) || fail "no scratch folder"
[[ $scratch == /*/?* && -d $scratch && ! -L $scratch ]] || fail "mktemp gave no folder of its own: '$scratch'"
trap 'rm -rf -- "$scratch"' EXIT
mkdir "$scratch/home" "$scratch/tmp"
export HOME=$scratch/home TMPDIR=$scratch/tmp LC_ALL=C
: "${SOURCE_DATE_EPOCH:=$(dpkg-parsechangelog -l "$checkout/packaging/changelog" -STimestamp)}"
export SOURCE_DATE_EPOCH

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
cp -- "${tarballs[0]}" "$out/"
cd "$scratch/$release"

# The game alone, no tests, for each system.
for preset in play aarch64 static aarch64-static windows; do
  step cmake --preset "$preset" -DBUILD_TESTING=OFF
  step cmake --build --preset "$preset" -j"$(nproc)"
done
for preset in deb rpm aarch64 aarch64-rpm windows; do
  step cpack --preset "$preset"
done
cp -- build/*.deb build/*.rpm build-aarch64/*.deb build-aarch64/*.rpm build-windows/"$release"-win64.zip "$out/"

# The static games: sorted, owned by root, readable by all, dated, and
# compressed without a name or time, to come out the same each time.
for build in build-static build-aarch64-static; do
  machine=$(readelf --file-header "$build/dice-guess" | sed -n 's/^ *Machine: *//p')
  case $machine in
    *X86-64) processor=x86_64 ;;
    AArch64) processor=aarch64 ;;
    *) fail "$build/dice-guess is for an unknown processor: $machine" ;;
  esac
  name=$release-linux-$processor
  step cmake --install "$build" --component tarball --prefix "$scratch/stage/$name"
  step tar --create --file="$scratch/stage/$name.tar" --directory="$scratch/stage" --sort=name --format=gnu \
           --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" --mode=a+rX,go-w "$name"
  gzip -9n < "$scratch/stage/$name.tar" > "$out/$name.tar.gz"
done

cd "$out"
files=(*)
sha256sum -- "${files[@]}" > SHA256SUMS
echo "release: ${#files[@]} files and SHA256SUMS in $out"
