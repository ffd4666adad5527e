#!/usr/bin/env bash
# Builds what players download twice from the last commit, in two clones in
# folders of different names and depths, one after the other, and checks that
# both builds give the same bytes: the amd64 and arm64 Debian packages, the
# Windows game and its zip.
#   tests/reproducible_test.sh [SOURCE_DIR]
# Needs git, cmake, dpkg-dev, g++, g++-aarch64-linux-gnu and
# g++-mingw-w64-x86-64-posix. Changes not committed are not built.
set -euo pipefail
source=$(cd "${1:-$(dirname "$0")/..}" && pwd)
commit=$(git -C "$source" rev-parse HEAD)
source "$(dirname "$0")/work_folder.sh"
# Run as root, it builds and packs as the user nobody.
mkdir -p "$work/home" "$work/tmp"
as_packager=(env)
if ((EUID == 0)); then
  chown nobody:nogroup "$work" "$work/home" "$work/tmp"
  as_packager=(setpriv --reuid=nobody --regid=nogroup --clear-groups env)
fi
as_packager+=(HOME="$work/home" TMPDIR="$work/tmp")

# Clones the commit into the folder $1, builds every package there and
# prints their checksums.
build_packages() {
  local dir=$1
  git clone --quiet --no-checkout "$source" "$dir"
  git -C "$dir" checkout --quiet --detach "$commit"
  if ((EUID == 0)); then chown -R nobody:nogroup "$work"; fi
  (cd "$dir" && "${as_packager[@]}" bash -s) > "$dir.log" 2>&1 <<'BUILD' || { cat "$dir.log" >&2; echo "FAIL: the build in $dir" >&2; exit 1; }
    set -euo pipefail
    options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF)
    cmake -S . -B build-amd64 "${options[@]}"
    cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake "${options[@]}"
    cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake "${options[@]}"
    for build in build-amd64 build-arm64 build-windows; do
      cmake --build "$build" -j"$(nproc)" --target dice-guess
    done
    (cd build-amd64 && cpack -G DEB) && (cd build-arm64 && cpack -G DEB) && (cd build-windows && cpack -G ZIP)
BUILD
  (cd "$dir" && sha256sum build-amd64/dice-guess_*_amd64.deb build-arm64/dice-guess_*_arm64.deb \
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
