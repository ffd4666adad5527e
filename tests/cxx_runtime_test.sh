#!/usr/bin/env bash
# The C++ runtime is linked into the game unless DICE_GUESS_STATIC_CXX_RUNTIME
# is OFF, which links libstdc++ and libgcc as shared libraries, as Debian's
# and Fedora's policies want: the game built each way needs what it should,
# plays a scripted game, and with the shared runtime its packages depend on
# it (install_test.sh checks each package's dependencies against the
# libraries that its game needs).
#   cxx_runtime_test.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
# GNU's C++ runtime, linked in or not, is Linux's; the game is read with
# binutils' readelf.
[[ $(uname -s) == Linux ]] || { echo "skipped: the C++ runtime is libstdc++ and libgcc on Linux only, not on $(uname -s)"; exit 77; }
command -v readelf > /dev/null || { echo "skipped: no readelf here (binutils)"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/work_folder.sh"
source "$here/game_texts.sh"
# The builds readable by install_test.sh's packager, whatever the caller's umask.
umask 022
chmod 755 "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The game in $1 plays two turns' worth of input, a guess of 3 then a
# replay answer that is neither yes nor no, then no: the whole transcript
# as the player sees it, with whatever the die rolled.
plays() {
  local out roll verdict reveal=${texts[reveal]}
  out=$(printf '3\nmaybe\nno\n' | "$1/dice-guess") || fail "$1/dice-guess exited with $?"
  [[ $out =~ $(literally "${reveal%%"{dice}"*}")([1-6]) ]] || fail "$1/dice-guess showed no roll: $out"
  roll=${BASH_REMATCH[1]}
  if ((roll == 3)); then verdict=${texts[won]}; else verdict=${texts[lost]}; fi
  [[ $out == "${texts[opening]}
${texts[turn_heading]}
${texts[guess_prompt]}
${texts[separator]}
${reveal/"{dice}"/$roll}
$verdict
${texts[replay_prompt]}${texts[invalid_response]}
${texts[replay_prompt]}${texts[ending]}" ]] || fail "$1/dice-guess played otherwise: $out"
}

# Builds the game with the cmake options $2... into the folder $1.
build() {
  cmake -S "$source" -B "$1" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "${@:2}" > "$work/log" 2>&1 ||
    { cat "$work/log"; fail "configure $*"; }
  cmake --build "$1" -j"$(nproc)" > "$work/log" 2>&1 || { cat "$work/log"; fail "build $*"; }
}
needed() { readelf -d -W "$1/dice-guess" | sed -n 's/^.*(NEEDED).*\[\(.*\)\]$/\1/p'; }

build "$work/linked-in"
! grep -qE '^(libstdc\+\+|libgcc_s)\.' <<< "$(needed "$work/linked-in")" ||
  fail "by default the game needs the shared C++ runtime: $(needed "$work/linked-in" | tr '\n' ' ')"
plays "$work/linked-in"

build "$work/shared" -DDICE_GUESS_STATIC_CXX_RUNTIME=OFF
grep -qx 'libstdc++.so.6' <<< "$(needed "$work/shared")" ||
  fail "with the shared C++ runtime the game does not need libstdc++.so.6: $(needed "$work/shared" | tr '\n' ' ')"
plays "$work/shared"
for mode in package rpm; do
  status=0
  bash "$here/install_test.sh" "$mode" "$work/shared" || status=$?
  if ((status == 77)); then
    echo "left out: the $mode of the game with the shared C++ runtime (install_test.sh $mode skipped)"
  elif ((status != 0)); then
    fail "install_test.sh $mode, with the shared C++ runtime"
  fi
done
echo "C++ runtime: linked in by default, shared when asked, and the packages depend on it then"
