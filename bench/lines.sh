#!/usr/bin/env bash
# Instructions per input byte and peak memory of the release build on one
# 16 MiB input of each kind of line (bench/make_inputs.py's LINES), with
# callgrind; the start-up (a one-turn session) is left out. Then the peak
# memory on 1 GiB of spaces. Needs GNU time and valgrind.
#
#   bench/lines.sh [BUILD_DIR] [KIND...]   (default: build, every kind)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
game=$build/dice-guess
[[ -x $game ]] || { echo "no $game: build it first (see README.md)" >&2; exit 1; }
source tests/work_folder.sh
kinds=("$@")
((${#kinds[@]})) || kinds=(ff e-ff surrogates ideographic-spaces no-break-spaces tabs-and-spaces mixed-spaces ascii-zeros devanagari-zeros
                          full-width-nines ascii-nines spaces lone-cr-answers lone-cr-long-answers)

instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$game" < "$1" 2>&1 > /dev/null |
    sed -n 's/.*refs: *//p' | tr -d ,
}
peak_kib() { /usr/bin/time -f '%M' -o "$work/time" "$game" < "$1" > /dev/null; cat "$work/time"; }

printf '3\nno\n' > "$work/startup"
startup=$(instructions "$work/startup")
echo "| line, 16 MiB | instructions/byte | peak RSS MiB | last lines |"
echo "|---|---|---|---|"
for kind in "${kinds[@]}"; do
  python3 bench/make_inputs.py "line:$kind" 16 "$work/input"
  ir=$(( $(instructions "$work/input") - startup ))
  rss=$(peak_kib "$work/input")
  verdict=$("$game" < "$work/input" | tail -n 3 | sed 's/Do you want to run the app again? (yes\/no) //' | paste -sd '/')
  python3 -c 'import sys; ir, size, rss = map(int, sys.argv[1:4]); print(f"| {sys.argv[4]} | {ir / size:.2f} | {rss / 1024:.1f} | {sys.argv[5]} |")' \
    "$ir" "$(stat -c %s "$work/input")" "$rss" "$kind" "$verdict"
done
python3 bench/make_inputs.py spaces 1024 "$work/input"
echo
python3 -c 'import sys; print(f"1 GiB of spaces, then 3, then no: peak RSS {int(sys.argv[1]) / 1024:.1f} MiB")' "$(peak_kib "$work/input")"
