#!/usr/bin/env bash
# Whole-program benchmark of the release build: scripted play, a Unicode mix,
# one 256 MiB line, single huge lines of other kinds, and start-up. Standard
# input comes from a file, standard output goes to a pipe. Needs GNU time,
# valgrind and strace (Debian: time, valgrind, strace).
#
#   bench/run.sh [BUILD_DIR]      (default: build, built in Release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
game=$build/dice-guess
[[ -x $game ]] || { echo "no $game: build it first (see README.md)" >&2; exit 1; }
source tests/work_folder.sh

echo "generating inputs (fixed seed) in $work" >&2
python3 bench/make_inputs.py typical 1000000 "$work/typical"
python3 bench/make_inputs.py typical 100000 "$work/typical.tenth"
python3 bench/make_inputs.py unicode 200000 "$work/unicode"
python3 bench/make_inputs.py unicode 20000 "$work/unicode.tenth"
python3 bench/make_inputs.py long 256 "$work/long"
python3 bench/make_inputs.py long 26 "$work/long.tenth"
printf '3\nno\n' > "$work/startup"
for kind in spaces:1024 invalid:100 answer:256 nul:100; do
  python3 bench/make_inputs.py "${kind%:*}" "${kind#*:}" "$work/${kind%:*}"
  python3 bench/make_inputs.py "${kind%:*}" $(( ${kind#*:} / 10 )) "$work/${kind%:*}.tenth"
done

# Instructions per turn or byte leave out the start-up (a one-turn session),
# which is reported apart.

# Median of five runs: wall seconds, CPU seconds, peak resident KiB.
timed() {
  local input=$1
  for _ in 1 2 3 4 5; do
    /usr/bin/time -o "$work/time" -f '%e %U %S %M' "$game" < "$input" | cat > /dev/null
    cat "$work/time"
  done | python3 -c '
import statistics, sys
rows = [list(map(float, line.split())) for line in sys.stdin]
print(statistics.median(r[0] for r in rows), statistics.median(r[1] + r[2] for r in rows), int(max(r[3] for r in rows)))'
}

instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$game" < "$1" 2>&1 > /dev/null |
    sed -n 's/.*refs: *//p' | tr -d ,
}

system_calls() {
  strace -c -f -o "$work/strace" "$game" < "$1" | cat > /dev/null
  awk '$NF == "total" { print $4 }' "$work/strace"
}

report() {  # name input turns tenth_input tenth_units unit
  local name=$1 input=$2 turns=$3 tenth=$4 units=$5 unit=$6
  read -r wall cpu rss < <(timed "$input")
  local bytes calls ir
  bytes=$(stat -c %s "$input")
  calls=$(system_calls "$input")
  ir=$(( $(instructions "$tenth") - startup_ir ))
  python3 - "$name" "$wall" "$cpu" "$rss" "$bytes" "$turns" "$calls" "$ir" "$units" "$unit" <<'PY'
import sys
name, wall, cpu, rss, size, turns, calls, ir, units, unit = sys.argv[1:]
wall, cpu, rss, size, turns, calls, ir, units = map(float, (wall, cpu, rss, size, turns, calls, ir, units))
print(f"| {name} | {wall:.3f} | {cpu:.3f} | {turns / max(wall, 1e-9):,.0f} | {size / 1e6 / max(wall, 1e-9):,.0f} "
      f"| {rss / 1024:,.1f} | {ir / units:,.2f} per {unit} | {calls / turns:.5f} |")
PY
}

startup_ir=$(instructions "$work/startup")

echo "| run | wall s | CPU s | turns/s | input MB/s | peak RSS MiB | instructions | system calls/turn |"
echo "|---|---|---|---|---|---|---|---|"
report "typical play, 1,000,000 turns" "$work/typical" 1000000 "$work/typical.tenth" 100000 turn
report "Unicode mix, 200,000 turns" "$work/unicode" 200000 "$work/unicode.tenth" 20000 turn
report "one 256 MiB line" "$work/long" 1 "$work/long.tenth" "$(stat -c %s "$work/long.tenth")" "input byte"

# Single huge lines: the game must judge them in memory of a fixed size.
# Instructions per byte come from a tenth of the input; the verdict is the
# game's last three lines.
long_line() {  # name input tenth
  local name=$1 input=$2 tenth=$3
  read -r wall cpu rss < <(timed "$input")
  local bytes ir verdict
  bytes=$(stat -c %s "$input")
  ir=$(( $(instructions "$tenth") - startup_ir ))
  verdict=$("$game" < "$input" | tail -n 3 | sed 's/Do you want to run the app again? (yes\/no) //' | paste -sd '/')
  python3 - "$name" "$wall" "$cpu" "$rss" "$bytes" "$ir" "$(stat -c %s "$tenth")" "$verdict" <<'PY'
import sys
name, wall, cpu, rss, size, ir, tenth, verdict = sys.argv[1:]
wall, cpu, rss, size, ir, tenth = map(float, (wall, cpu, rss, size, ir, tenth))
print(f"| {name} | {wall:.3f} | {cpu:.3f} | {size / 1e6 / max(wall, 1e-9):,.0f} | {rss / 1024:,.1f} "
      f"| {ir / tenth:.3f} | {verdict} |")
PY
}

echo
echo "| huge line | wall s | CPU s | input MB/s | peak RSS MiB | instructions/byte | last lines |"
echo "|---|---|---|---|---|---|---|"
long_line "1 GiB of spaces, then 3, then no" "$work/spaces" "$work/spaces.tenth"
long_line "100 MiB of 0xFF, then a line break" "$work/invalid" "$work/invalid.tenth"
long_line "3, then a 256 MiB answer of y, then no" "$work/answer" "$work/answer.tenth"
# /dev/zero never ends a line: after 3 s the game must still be reading, in
# the same memory (timeout's status 124 says it was still running).
/usr/bin/time -q -o "$work/zero" -f '%M %x' timeout 3 "$game" < /dev/zero > /dev/null || true
read -r zero_rss zero_status < "$work/zero"
zero_ir=$(( $(instructions "$work/nul.tenth") - startup_ir ))
python3 - "$zero_rss" "$zero_status" "$zero_ir" "$(stat -c %s "$work/nul.tenth")" <<'PY'
import sys
rss, status, ir, tenth = map(float, sys.argv[1:])
state = "still reading after 3 s" if status == 124 else f"ended with status {status:.0f}"
print(f"| /dev/zero for 3 s | 3.000 | | | {rss / 1024:,.1f} | {ir / tenth:.3f} (on NUL bytes) | {state} |")
PY

# Wall time of a start: the median of 1000, each started with posix_spawn
# (no shell, no copy of the caller) and waited for.
startup_wall=$(python3 - "$game" "$work/startup" <<'PY'
import os, sys, time
game, path = sys.argv[1:]
actions = [(os.POSIX_SPAWN_OPEN, 0, path, os.O_RDONLY, 0), (os.POSIX_SPAWN_OPEN, 1, "/dev/null", os.O_WRONLY, 0)]
runs = []
for _ in range(1000):
    start = time.perf_counter()
    os.waitpid(os.posix_spawn(game, [game], {}, file_actions=actions), 0)
    runs.append(time.perf_counter() - start)
runs.sort()
print(f"{runs[len(runs) // 2] * 1000:.2f}")
PY
)
echo
echo "Start-up (a one-turn session): $startup_ir instructions, median wall $startup_wall ms over 1000 runs."
