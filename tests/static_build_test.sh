#!/usr/bin/env bash
# A static build gives a static-pie game or none: what cannot give one stops
# the configuration with a message, flags that would undo it stop the build
# with a message and leave no game, and as asked it gives a game with no
# interpreter and no library, which plays.
#   static_build_test.sh SOURCE_DIR
# The row for Windows needs g++-mingw-w64-x86-64-posix and is left out,
# saying so, without it. A compiler that cannot link a static-pie program is
# played by g++ behind a script that refuses -static-pie.
set -euo pipefail
source=$(cd "$1" && pwd)
# The static game is Linux's alone, and is read with binutils' readelf.
[[ $(uname -s) == Linux ]] || { echo "skipped: a static-pie game is made on Linux only, not on $(uname -s)"; exit 77; }
command -v readelf > /dev/null || { echo "skipped: no readelf here (binutils)"; exit 77; }
source "$(dirname "$0")/work_folder.sh"
source "$(dirname "$0")/game_texts.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

no_static_pie=$work/no-static-pie-g++
printf '#!/bin/sh\nfor a; do [ "$a" = -static-pie ] && exit 1; done\nexec g++ "$@"\n' > "$no_static_pie"
chmod +x "$no_static_pie"

# cmake option | LDFLAGS | where it stops (configure, build), or plays | what the message says.
cases=(
  "-DCMAKE_CXX_COMPILER=$no_static_pie||configure|cannot link a static-pie program"
  "-DDICE_GUESS_SANITIZE=ON||configure|cannot go with the sanitizers"
  "-DDICE_GUESS_FUZZ=ON||configure|cannot go with the sanitizers"
  "|-fsanitize=address|configure|cannot go with the sanitizers"
  "-DCMAKE_CXX_FLAGS=-fsanitize=leak||configure|cannot go with the sanitizers"
  "--toolchain=$source/cmake/mingw-w64-x86_64.cmake||configure|is for Linux"
  "|-static-libstdc++|build|no static-pie game: it needs shared libraries"
  "|-Wl,-z,norelro|build|no static-pie game: its relocations are not made read-only"
  "|-Wl,-z,lazy|build|no static-pie game: its symbols are not bound at start"
  "|-Wl,-z,execstack|build|no static-pie game: its stack is executable"
  "||plays|"
)
n=0
for row in "${cases[@]}"; do
  IFS='|' read -r option ldflags stops message <<< "$row"
  if [[ $option == --toolchain=*mingw* ]] && ! command -v x86_64-w64-mingw32-g++-posix > /dev/null; then
    echo "left out, '$row': no mingw-w64 to configure a Windows build with"
    continue
  fi
  n=$((n + 1))
  build=$work/build$n
  status=0
  LDFLAGS=$ldflags cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DDICE_GUESS_STATIC=ON ${option:+"$option"} > "$work/log" 2>&1 || status=$?
  if [[ $stops == configure ]]; then
    ((status != 0)) || fail "'$row' configured"
  else
    ((status == 0)) || { cat "$work/log"; fail "'$row' did not configure"; }
    cmake --build "$build" -j"$(nproc)" --target dice-guess > "$work/log" 2>&1 || status=$?
  fi
  log=$(tr -s ' \n' '  ' < "$work/log")  # CMake wraps its messages
  if [[ $stops == plays ]]; then
    ((status == 0)) || { cat "$work/log"; fail "'$row' did not build"; }
    elf=$(readelf --file-header --program-headers --dynamic --wide "$build/dice-guess")
    ! grep -E 'INTERP|\(NEEDED\)' <<< "$elf" || fail "'$row' gave a game that needs a loader or libraries"
    grep -q 'Type: *DYN ' <<< "$elf" && grep -q GNU_RELRO <<< "$elf" && grep -qE '\(FLAGS\).*BIND_NOW' <<< "$elf" ||
      fail "'$row' gave a game that is not PIE with relro and bind-now"
    shown=$(printf '\xd9\xa3\nno\n' | "$build/dice-guess") || fail "'$row' gave a game that ended with $?"
    [[ $(tail -n 1 <<< "$shown") == "${texts[replay_prompt]}${texts[ending]}" ]] || fail "'$row' gave a game that did not play: $shown"
  else
    ((status != 0)) || fail "'$row' built"
    [[ $log == *"$message"* ]] || { cat "$work/log"; fail "'$row' stopped without saying '$message'"; }
    [[ ! -e $build/dice-guess ]] || fail "'$row' left a game"
  fi
done
# Whatever the build tool, the check removes a game it refuses itself, but
# never a file outside the build folder, however its path is written.
mkdir -p "$work/check/build" "$work/check/elsewhere"
cp /bin/true "$work/check/build/dice-guess"  # dynamic, so refused
cp /bin/true "$work/check/elsewhere/dice-guess"
for game in "$work/check/build/dice-guess" "$work/check/build/../elsewhere/dice-guess"; do
  ! cmake -D readelf=readelf -D game="$game" -D build="$work/check/build" -P "$source/cmake/check_static_game.cmake" \
    > "$work/log" 2>&1 || fail "the check took $game, a dynamic program"
done
[[ ! -e $work/check/build/dice-guess ]] || fail "the check left the game it refused"
[[ -e $work/check/elsewhere/dice-guess ]] || fail "the check removed a file outside the build folder"
echo "static build: a static-pie game, or a message and none"
