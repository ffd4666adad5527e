#!/usr/bin/env bash
# Configures the game with the flags a packager may give and checks which
# hardening flags the build adds: each only where the given flags leave it
# open, so that _FORTIFY_SOURCE is never defined twice (a warning in every
# file) and a build with no flags is hardened in full.
#   hardening_flags_test.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
source "$(dirname "$0")/work_folder.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

# CXXFLAGS | LDFLAGS | what the build must add (fortify, stack protector, relro, now).
cases=(
  "||fortify stack relro now"
  "-O2 -D_FORTIFY_SOURCE=3||stack relro now"
  "-O2 -Wp,-D_FORTIFY_SOURCE=3||stack relro now"
  "-O2 -Wp,-U_FORTIFY_SOURCE,-D_FORTIFY_SOURCE=3||stack relro now"
  "-U_FORTIFY_SOURCE||stack relro now"
  "-D _FORTIFY_SOURCE=1||stack relro now"
  "-D_FORTIFY_SOURCE_EXTRA||fortify stack relro now"
  "-g -O2 -fstack-protector-strong -Wformat -Werror=format-security|-Wl,-z,relro|fortify now"
  "-fno-stack-protector|-Wl,-z,norelro -Wl,-z,lazy|fortify"
  "-fstack-protector-all|-z now|fortify relro"
)
n=0
for row in "${cases[@]}"; do
  IFS='|' read -r cxxflags ldflags expected <<< "$row"
  n=$((n + 1))
  build=$work/build$n
  CXXFLAGS=$cxxflags LDFLAGS=$ldflags cmake -S "$source" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure with '$row'"; }
  compile=$(grep -E '^CXX_(DEFINES|FLAGS) ' "$build/CMakeFiles/dice-guess.dir/flags.make")
  link=$(cat "$build/CMakeFiles/dice-guess.dir/link.txt")
  added=()
  [[ $compile == *-D_FORTIFY_SOURCE=2* ]] && added+=(fortify)
  [[ $compile == *-fstack-protector-strong* && $cxxflags != *-fstack-protector-strong* ]] && added+=(stack)
  [[ $link == *-Wl,-z,relro* && $ldflags != *relro* ]] && added+=(relro)
  [[ $link == *-Wl,-z,now* && $ldflags != *now* ]] && added+=(now)
  [[ "${added[*]}" == "$expected" ]] || fail "with '$row' the build adds '${added[*]}'"
  definitions=$(grep -o -E -- '-[DU] ?_FORTIFY_SOURCE([= ,]|$)' <<< "$compile" | wc -l)
  (( definitions <= 1 )) || [[ $cxxflags == *-U_FORTIFY_SOURCE,-D* ]] || fail "with '$row' _FORTIFY_SOURCE is defined $definitions times"
done
echo "hardening: each flag added where the caller's flags leave it open"
