#!/usr/bin/env bash
# Makes every package that the build offers, as a packager would, and fails
# if a packaging step reports an error, makes no package or a package with
# other files or modes than it should, or creates, renames or removes
# anything (or even tries to) outside the build folder and the temporary
# folder. Then, in that release unpacked (no git checkout), the source
# release is refused.
#   packaging_test.sh SOURCE_DIR
# The source tree as it stands, changes not committed included, is copied
# into a git checkout of its own in a temporary folder, where the game is
# built. Run as root, everything there runs as the user nobody, so that a
# fault is stopped by the system and shown by the trace; and with umask 077,
# which must not show in the packages. Needs git, strace, python3, cpack,
# dpkg-dev and rpm; exits 77 (skipped) when one is missing.
set -euo pipefail
source=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
for tool in git strace python3 cpack dpkg-shlibdeps dpkg-parsechangelog rpmbuild rpm; do
  command -v "$tool" > /dev/null || { echo "skipped: no $tool here"; exit 77; }
done

source "$here/work_folder.sh"
source "$here/packager.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
export PACKAGER_UMASK=077

tree=$work/dice-guess
mkdir -p "$tree"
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
hand_to_packager

# Configures and builds the game in the folder $2 from the source tree $1.
build_game() {
  packager cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > "$work/configure.log" ||
    { cat "$work/configure.log"; fail "configure $2"; }
  packager cmake --build "$2" -j"$(nproc)" --target dice-guess > "$work/build.log" || { cat "$work/build.log"; fail "build"; }
}

calls=$(python3 "$here/writes_outside.py" --calls)
step=0
# Runs one packaging command in the build folder $build under strace, then
# checks that it wrote only in the build folder and the temporary folder,
# and that it reported no error.
package() {
  step=$((step + 1))
  local log=$work/step$step.log trace=$work/step$step.trace status=0
  (cd "$build" && packager strace -f -y -qq -o "$trace" -e trace="$calls" "$@") > "$log" 2>&1 || status=$?
  if ! python3 "$here/writes_outside.py" "$trace" "$build" "$build" "$work/tmp" > "$work/outside"; then
    cat "$log" "$work/outside"
    fail "$* changed (or tried to) what lies outside the build folder and the temporary folder"
  fi
  ((status == 0)) || { cat "$log"; fail "$* failed"; }
  ! grep -E 'CMake Error|CPack Error|CMake Warning|[Ee]rror:' "$log" || { cat "$log"; fail "$* reported an error"; }
}

# The source release holds the files of the commit, readable by all.
check_release() {
  local tarball=$build/dice-guess-1.0.0.tar.gz
  [[ -f $tarball ]] || fail "no $tarball"
  tar --list --file="$tarball" | grep -v '/$' | sort > "$work/packed"
  diff "$work/tracked" "$work/packed" || fail "the source release holds other files than the commit"
  ! tar --list --verbose --file="$tarball" | grep -Ev '^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x) ' ||
    fail "the source release holds files that not everyone may read"
  mv -- "$tarball" "$work/release.tar.gz"
}

# The Debian package holds the game in /usr/games, folders 755 and files 644
# (whatever the packager's umask).
check_deb() {
  local debs=("$build"/dice-guess_1.0.0_*.deb)
  [[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "no one Debian package: ${debs[*]}"
  dpkg-deb --contents "${debs[0]}" | awk '{ print $1, $6 }' > "$work/debian.list"
  grep -qx -- '-rwxr-xr-x ./usr/games/dice-guess' "$work/debian.list" || fail "the game is not in /usr/games"
  ! grep -Ev '^(drwxr-xr-x|-rw-r--r--) |/usr/games/dice-guess$' "$work/debian.list" ||
    fail "the Debian package has other modes than Debian's"
  rm -f -- "${debs[0]}"
}

# The RPM holds the game in /usr/bin and no folder but its license's, folders
# 755 and files 644 (whatever the packager's umask), all root's.
check_rpm() {
  local rpms=("$build"/dice-guess-1.0.0-1.*.rpm)
  [[ ${#rpms[@]} == 1 && -f ${rpms[0]} ]] || fail "no one RPM: ${rpms[*]}"
  packager rpm -qp --qf '[%{FILEMODES:perms} %{FILEUSERNAME}:%{FILEGROUPNAME} %{FILENAMES}\n]' "${rpms[0]}" > "$work/rpm.list"
  grep -qx -- '-rwxr-xr-x root:root /usr/bin/dice-guess' "$work/rpm.list" || fail "the game is not in /usr/bin"
  [[ $(grep '^d' "$work/rpm.list") == 'drwxr-xr-x root:root /usr/share/licenses/dice-guess' ]] ||
    fail "the RPM owns other folders than its license's: $(cat "$work/rpm.list")"
  ! grep -Ev '^(drwxr-xr-x|-rw-r--r--) root:root |/usr/bin/dice-guess$' "$work/rpm.list" ||
    fail "the RPM has other modes or owners than it should"
  rm -f -- "${rpms[0]}"
}

build=$tree/build
build_game "$tree" "$build"
package cmake --build . --target dist
check_release
package cpack -G DEB
check_deb
package cpack
check_deb
package cpack -G RPM
check_rpm

# The release, unpacked, is no git checkout: it refuses to make a source
# release, and CPack's own (which would pack whatever lies in the tree) too.
packager mkdir "$work/unpacked"
packager tar --extract --preserve-permissions --file="$work/release.tar.gz" --directory="$work/unpacked"
release=$work/unpacked/dice-guess-1.0.0
packager cmake -S "$release" -B "$release/out" -DBUILD_TESTING=OFF > "$work/configure.log" ||
  { cat "$work/configure.log"; fail "configure the unpacked release"; }
for make_release in "cmake --build . --target dist" "cmake --build . --target package_source"; do
  ! (cd "$release/out" && packager $make_release) > "$work/refused.log" 2>&1 || fail "$make_release made a release"
  grep -qE 'no git checkout|made by git' "$work/refused.log" || { cat "$work/refused.log"; fail "$make_release: no reason"; }
  ! compgen -G "$release/out/dice-guess-1.0.0*" > /dev/null || fail "$make_release left a release"
done
echo "packaging: every package made inside the build folder"
