#!/usr/bin/env bash
# Makes every package that the build offers, as a packager would, and fails
# if a packaging step reports an error, makes no package, or creates, renames
# or removes anything (or even tries to) outside the build folder and the
# temporary folder.
#   packaging_test.sh SOURCE_DIR
# The source tree as it stands, changes not committed included (or an
# unpacked release), is copied into a git checkout of its own in a temporary
# folder, where the game is built. Run as root, everything there runs as the user nobody, so that a
# fault is stopped by the system and shown by the trace. Needs git, strace,
# python3, cpack and dpkg-dev; exits 77 (skipped) when one is missing.
set -euo pipefail
source=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
for tool in git strace python3 cpack dpkg-shlibdeps; do command -v "$tool" > /dev/null || exit 77; done

source "$(dirname "$0")/work_folder.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

tree=$work/dice-guess
build=$tree/build
mkdir -p "$tree" "$work/tmp" "$work/home"
if [[ $(git -C "$source" rev-parse --show-toplevel 2> /dev/null) == "$(cd "$source" && pwd -P)" ]]; then
  git -C "$source" ls-files -z --cached --others --exclude-standard |
    (cd "$source" && tar --null --files-from=- --create --file=-) | tar --extract --file=- --directory="$tree"
else  # an unpacked release: its files, but for build folders
  (cd "$source" && tar --exclude='build*' --exclude=fuzz-out --exclude=node_modules --create --file=- .) |
    tar --extract --file=- --directory="$tree"
fi
git -C "$tree" init --quiet
git -C "$tree" add --all
git -C "$tree" -c user.name=packaging-test -c user.email=packaging-test@example.invalid commit --quiet -m tree
git -C "$tree" ls-files | sed 's|^|dice-guess-1.0.0/|' | sort > "$work/tracked"
# What a source release must leave out.
mkdir -p "$tree/build-windows/wine" "$tree/tools/unicode/node_modules/x"
touch "$tree/build-windows/wine/system.reg" "$tree/tools/unicode/node_modules/x/index.js"

as_packager=(env)
if ((EUID == 0)); then
  chown -R nobody:nogroup "$work"
  as_packager=(setpriv --reuid=nobody --regid=nogroup --clear-groups env)
fi
# git would not read a checkout of another user's; here it is the packager's own.
as_packager+=(HOME="$work/home" TMPDIR="$work/tmp" LC_ALL=C.UTF-8
              GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=safe.directory GIT_CONFIG_VALUE_0="$tree")

"${as_packager[@]}" cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > "$work/configure.log" ||
  { cat "$work/configure.log"; fail "configure"; }
"${as_packager[@]}" cmake --build "$build" -j"$(nproc)" --target dice-guess > "$work/build.log" ||
  { cat "$work/build.log"; fail "build"; }

calls=$(python3 "$here/writes_outside.py" --calls)
step=0
# Runs one packaging command in the build folder under strace, then checks
# that it reported no error, and that it wrote only in the build folder and
# the temporary folder.
package() {
  step=$((step + 1))
  local log=$work/step$step.log trace=$work/step$step.trace
  local status=0
  (cd "$build" && "${as_packager[@]}" strace -f -y -qq -o "$trace" -e trace="$calls" "$@") > "$log" 2>&1 || status=$?
  if ! python3 "$here/writes_outside.py" "$trace" "$build" "$build" "$work/tmp" > "$work/outside"; then
    cat "$log" "$work/outside"
    fail "$* changed (or tried to) what lies outside the build folder and the temporary folder"
  fi
  ((status == 0)) || { cat "$log"; fail "$* failed"; }
  ! grep -E 'CMake Error|CPack Error|CMake Warning|[Ee]rror:' "$log" || { cat "$log"; fail "$* reported an error"; }
}

check_release() {
  local tarball=$build/dice-guess-1.0.0.tar.gz
  [[ -f $tarball ]] || fail "no $tarball"
  tar --list --file="$tarball" | grep -v '/$' | sort > "$work/packed"
  diff "$work/tracked" "$work/packed" || fail "the source release holds other files than the commit"
  rm -f -- "$tarball"
}

check_deb() {
  local debs=("$build"/dice-guess_1.0.0_*.deb)
  [[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "no one Debian package: ${debs[*]}"
  [[ $(dpkg-deb -c "${debs[0]}" | awk '{ print $6 }' | grep -c '^\./usr/games/dice-guess$') == 1 ]] ||
    fail "the game is not in /usr/games"
  rm -f -- "${debs[0]}"
}

package cpack --config CPackSourceConfig.cmake
check_release
package cmake --build . --target package_source
check_release
package cpack -G DEB
check_deb
package cpack
check_deb
echo "packaging: every package made inside the build folder"
