#!/usr/bin/env bash
# Builds what players download twice from the last commit, in two clones in
# folders of different names and depths, one after the other, and checks that
# both builds give the same bytes: the amd64 and arm64 Debian packages and
# RPMs, the Windows game and its zip.
#   tests/reproducible_test.sh [SOURCE_DIR]
# Needs git, cmake, dpkg-dev, rpm, g++, g++-aarch64-linux-gnu and
# g++-mingw-w64-x86-64-posix. Changes not committed are not built.
set -euo pipefail
source=$(cd "${1:-$(dirname "$0")/..}" && pwd)
commit=$(git -C "$source" rev-parse HEAD)
source "$(dirname "$0")/work_folder.sh"
source "$(dirname "$0")/packager.sh"  # run as root, it builds and packs as the user nobody

# Clones the commit into the folder $1, builds every package there and
# prints their checksums.
build_packages() {
  local dir=$1
  git clone --quiet --no-checkout "$source" "$dir"
  git -C "$dir" checkout --quiet --detach "$commit"
  hand_to_packager
  (cd "$dir" && packager bash -s) > "$dir.log" 2>&1 <<'BUILD' || { cat "$dir.log" >&2; echo "FAIL: the build in $dir" >&2; exit 1; }
    set -euo pipefail
    for preset in play aarch64 windows; do  # the game alone: no tests
      cmake --preset "$preset" -DBUILD_TESTING=OFF
      cmake --build --preset "$preset" -j"$(nproc)"
    done
    cpack --preset deb && cpack --preset aarch64 && cpack --preset windows
    cpack --preset rpm && cpack --preset aarch64-rpm
BUILD
  (cd "$dir" && sha256sum build/dice-guess_*_amd64.deb build-aarch64/dice-guess_*_arm64.deb \
                          build/dice-guess-*.x86_64.rpm build-aarch64/dice-guess-*.aarch64.rpm \
                          build-windows/dice-guess.exe build-windows/dice-guess-*-win64.zip)
}

build_packages "$work/one/dice-guess" > "$work/one.sums"
build_packages "$work/the-other-build/at/a/later/time/dice-guess" > "$work/other.sums"
cat "$work/one.sums"
if ! diff "$work/one.sums" "$work/other.sums"; then
  echo "FAIL: two builds of $commit differ" >&2
  exit 1
fi
echo "reproducible: both builds gave the same bytes"
