#!/usr/bin/env bash
# Builds the game with the flags a distribution may give and checks the
# program it gets: hardened in full (stack protector, _FORTIFY_SOURCE,
# read-only relocations, immediate binding, PIE) unless the distribution's
# own flags chose otherwise, and then as they chose, with no warning that
# _FORTIFY_SOURCE is defined twice (the flags carry -Werror).
#   hardening_flags_test.sh SOURCE_DIR
# Needs hardening-check (Debian: devscripts) and python3; exits 77 (skipped)
# without them.
set -euo pipefail
source=$(cd "$1" && pwd)
for tool in hardening-check readelf python3; do command -v "$tool" > /dev/null || { echo "skipped: no $tool here"; exit 77; }; done
source "$(dirname "$0")/work_folder.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

# CXXFLAGS | LDFLAGS | _FORTIFY_SOURCE in the game's files | what hardening-check finds missing.
cases=(
  "||2|"
  "-O2 -D_FORTIFY_SOURCE=3||3|"
  "-O2 -Wp,-D_FORTIFY_SOURCE=3||3|"
  "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3||3|"
  "-D_FORTIFY_SOURCE=0||0|"
  "-g -O2 -fstack-protector-strong -Wformat -Werror=format-security|-Wl,-z,relro -Wl,-z,now|2|"
  "-fno-stack-protector|-Wl,-z,norelro -Wl,-z,lazy|2|Stack protected,Read-only relocations,Immediate binding"
  "-fno-PIE|-no-pie|2|Position Independent Executable"
)
n=0
for row in "${cases[@]}"; do
  IFS='|' read -r cxxflags ldflags fortify missing <<< "$row"
  n=$((n + 1))
  build=$work/build$n
  CXXFLAGS="$cxxflags -Werror" LDFLAGS=$ldflags cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > "$work/log" 2>&1 &&
    cmake --build "$build" -j"$(nproc)" --target dice-guess >> "$work/log" 2>&1 || { cat "$work/log"; fail "build with '$row'"; }
  # The value the game's entry sees, preprocessed as the build compiles it.
  seen=$(python3 -c 'import json, shlex, subprocess, sys
entry = next(e for e in json.load(open(sys.argv[1])) if e["file"].endswith("/src/main.cpp"))
words = shlex.split(entry["command"])
at = words.index("-o")
subprocess.run(words[:at] + words[at + 2:] + ["-dM", "-E"], cwd=entry["directory"], check=True)' \
      "$build/compile_commands.json" | awk '$2 == "_FORTIFY_SOURCE" { print $3 }')
  [[ $seen == "$fortify" ]] || fail "with '$row' the game is built with _FORTIFY_SOURCE '$seen', not '$fortify'"
  found=$(hardening-check "$build/dice-guess" | awk -F': ' '{ sub(/^ +/, "", $1) }
    $1 ~ /^(Stack protected|Read-only relocations|Immediate binding|Position Independent Executable)$/ && $2 ~ /^no/ {
      print $1 }' | paste -sd, -) || true
  [[ $found == "$missing" ]] || fail "with '$row' hardening-check finds missing '$found', not '$missing'"
done
echo "hardening: in full by default, and as a distribution's flags choose"
