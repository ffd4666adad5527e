#!/usr/bin/env bash
# Plays the Windows build at a real console: wine inside a tmux pane, where
# wine gives the program a Windows console. Types a digit of another script
# as the guess, then Ctrl+Z and Enter at the replay question, and checks what
# the pane shows and the exit status.
#   windows_console_test.sh GAME.exe
set -euo pipefail
game=$(realpath "$1")
session=dice-guess-console-$$
export WINEDEBUG=-all
trap 'tmux kill-session -t "$session" 2> /dev/null || true' EXIT

fail() { echo "FAIL: $*" >&2; tmux capture-pane -t "$session" -p >&2 || true; exit 1; }

# Waits until the pane shows a line matching the pattern (grep -E).
wait_for() {
  for _ in $(seq 300); do
    grep -qE "$1" <<< "$(tmux capture-pane -t "$session" -p)" && return 0
    sleep 0.1
  done
  fail "the pane never showed /$1/"
}

# The terminal must not take Ctrl+Z for itself (it would suspend wine), and
# must pass UTF-8 on to wine as the text typed.
tmux new-session -d -s "$session" -x 100 -y 30 \
  "stty susp undef; LANG=C.UTF-8 wine '$game'; echo \"exit status \$?\"; sleep 60"
wait_for '^Enter a number between 1 & 6'
tmux send-keys -t "$session" '٣' Enter
wait_for '^Do you want to run the app again\? \(yes/no\)'
tmux send-keys -t "$session" C-z Enter
wait_for '^exit status [0-9]+'

pane=$(tmux capture-pane -t "$session" -p | sed '/^$/d')
echo "$pane"
grep -qx '٣' <<< "$pane" || fail "the guess was not echoed"
die=$(sed -n 's/^The Dice is \([1-6]\) *$/\1/p' <<< "$pane")
[[ -n $die ]] || fail "no reveal line"
verdict=$(grep -xE 'You (Won|Lost)!' <<< "$pane") || fail "no verdict: the digit was not read as a number"
if [[ $die == 3 ]]; then expected='You Won!'; else expected='You Lost!'; fi
[[ $verdict == "$expected" ]] || fail "die $die, guess 3, verdict $verdict"
grep -qx 'exit status 0' <<< "$pane" || fail "Ctrl+Z did not end the game with status 0"
! grep -q 'Running application again' <<< "$pane" || fail "Ctrl+Z played on"
echo "console: ok"
