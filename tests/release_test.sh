#!/usr/bin/env bash
# Checks the source release of the last commit: the tarball holds the files
# of the commit and nothing else; unpacked, the README's first command builds
# and plays the game in it and its second command passes; and the Debian
# package made there is, byte for byte, the one made from a git checkout of
# the commit.
#   tests/release_test.sh [SOURCE_DIR]
# Run as root, it packs and builds as the user nobody. Needs git, cmake,
# g++, dpkg-dev and what the tests need. Changes not committed are not in it.
set -euo pipefail
source=$(cd "${1:-$(dirname "$0")/..}" && pwd)
commit=$(git -C "$source" rev-parse HEAD)
source "$(dirname "$0")/work_folder.sh"
source "$(dirname "$0")/packager.sh"
source "$(dirname "$0")/game_texts.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The README's two commands: build and play, build and test.
play_command=$(bash "$(dirname "$0")/readme_command.sh" play "$source/README.md")
test_command=$(bash "$(dirname "$0")/readme_command.sh" test "$source/README.md")
[[ $play_command == *'./build/dice-guess' && $test_command == *ctest* ]] || fail "the README's commands: $play_command"

git clone --quiet --no-checkout "$source" "$work/git/dice-guess"
git -C "$work/git/dice-guess" checkout --quiet --detach "$commit"
git -C "$work/git/dice-guess" ls-files | sed 's|^|dice-guess-1.0.0/|' | sort > "$work/tracked"
mkdir -p "$work/unpacked"
hand_to_packager

# In DIR, logged to DIR.log: runs the shell command COMMAND as the packager.
in_tree() {
  local dir=$1 command=$2
  (cd "$dir" && packager bash -c "$command") >> "$dir.log" 2>&1 ||
    { tail -n 60 "$dir.log"; fail "in $dir: $command"; }
}
# Builds the game as the README's first command does, plays a short game
# with it and makes its Debian package.
build_play_and_package() {
  local dir=$1
  in_tree "$dir" "printf '3\\nmaybe\\nno\\n' | { $play_command; } > played.txt"
  [[ $(tail -n 1 "$dir/played.txt") == *"${texts[replay_prompt]}${texts[ending]}" ]] || fail "no game played in $dir: $(cat "$dir/played.txt")"
  in_tree "$dir" "cpack --preset deb"
}

in_tree "$work/git/dice-guess" "cmake --preset play && cmake --build --preset play --target dist"
tarball=$work/git/dice-guess/build/dice-guess-1.0.0.tar.gz
tar --list --file="$tarball" | grep -v '/$' | sort > "$work/packed"
diff "$work/tracked" "$work/packed" || fail "the source release holds other files than the commit"
in_tree "$work/unpacked" "tar --extract --file='$tarball'"
unpacked=$work/unpacked/dice-guess-1.0.0
diff --recursive --no-dereference --exclude=.git --exclude=build "$work/git/dice-guess" "$unpacked" ||
  fail "the source release holds other bytes than the commit"

build_play_and_package "$work/git/dice-guess"
build_play_and_package "$unpacked"
(cd "$work/git/dice-guess/build" && sha256sum dice-guess_*.deb) > "$work/git.sums"
(cd "$unpacked/build" && sha256sum dice-guess_*.deb) > "$work/unpacked.sums"
cat "$work/git.sums"
diff "$work/git.sums" "$work/unpacked.sums" || fail "the Debian packages from git and from the release differ"

in_tree "$unpacked" "$test_command"
echo "release: the tarball holds the commit, builds, plays, passes its tests and packs the same bytes"
