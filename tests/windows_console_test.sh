#!/usr/bin/env bash
# Plays the Windows build at a real console: wine inside a tmux pane, where
# wine gives the program a Windows console; in the wine prefix that
# WINEPREFIX names, on a tmux server of the test's own.
#   WINEPREFIX=DIR windows_console_test.sh GAME.exe
# The first game: a digit of another script as the guess, then Ctrl+Z twice
# and Enter (Ctrl+Z in the middle of a line is dropped, even where it starts
# a read of its own, and the digit before it stays); at the replay
# question an emoji and a digit, the cursor moved back over both and Ctrl+Z
# (wine hands on the emoji's first half, then the Ctrl+Z: the game must read
# on), then Enter; at the question again, Ctrl+Z alone, which ends the game.
# The second game: standard output fails, and the message, in Russian, must
# show right on the console.
set -euo pipefail
game=$(realpath "$1")
[[ -n ${WINEPREFIX:-} ]] || { echo "FAIL: WINEPREFIX must name the wine prefix to play in" >&2; exit 1; }
export WINEPREFIX WINEDEBUG=-all
server=dice-guess-console-$$
source "$(dirname "$0")/work_folder.sh"
source "$(dirname "$0")/game_texts.sh"
# The start of a text, as the pane shows it: tmux drops spaces at a line's end.
shown_start() { literally "${1%"${1##*[! ]}"}"; }
had_home_wine=$([[ -e ${HOME:-/nonexistent}/.wine ]] && echo yes || echo no)
tmux_() { tmux -L "$server" -f /dev/null "$@"; }
socket=
trap 'tmux_ kill-server 2> /dev/null || true; [[ -z $socket ]] || rm -f -- "$socket"; remove_work' EXIT

session=
fail() { echo "FAIL: $*" >&2; [[ -z $session ]] || tmux_ capture-pane -t "$session" -p >&2 || true; exit 1; }

# Starts a session whose pane says which wine prefix it has, then runs the
# shell command. The terminal must not take Ctrl+Z for itself (it would
# suspend wine).
start() {
  session=$1
  tmux_ new-session -d -s "$session" -x 100 -y 30 -e "WINEPREFIX=$WINEPREFIX" -e "WINEDEBUG=$WINEDEBUG" \
    "stty susp undef; echo \"wine prefix: \$WINEPREFIX\"; $2; echo \"exit status \$?\"; sleep 60"
  socket=$(tmux_ display-message -p '#{socket_path}')
  wait_for '^wine prefix:'
  [[ $(grep -m1 '^wine prefix:' <<< "$(tmux_ capture-pane -t "$session" -p)") == "wine prefix: $WINEPREFIX" ]] ||
    fail "the pane's wine would not run in $WINEPREFIX"
}

# Waits until the pane shows at least COUNT (1) lines matching the pattern.
wait_for() {
  for _ in $(seq 600); do  # a first start on a busy machine can take a while
    (($(grep -cE "$1" <<< "$(tmux_ capture-pane -t "$session" -p)") >= ${2:-1})) && return 0
    sleep 0.1
  done
  fail "the pane never showed /$1/"
}

pane() { tmux_ capture-pane -t "$session" -p | sed '/^$/d'; }

# The first game. The pane must pass UTF-8 on to wine as the text typed.
start play "LANG=C.UTF-8 wine $(printf %q "$game")"
wait_for "^$(shown_start "${texts[guess_prompt]}")"
tmux_ send-keys -t play '٣' C-z C-z Enter
wait_for "^$(shown_start "${texts[replay_prompt]}")"
tmux_ send-keys -t play '😀5'
tmux_ send-keys -t play Left Left
tmux_ send-keys -t play C-z
tmux_ send-keys -t play Enter
wait_for "^$(literally "${texts[invalid_response]}")|^exit status"
grep -q '^exit status' <<< "$(pane)" && fail "Ctrl+Z in the middle of a line ended the game"
wait_for "^$(shown_start "${texts[replay_prompt]}")" 2
tmux_ send-keys -t play C-z
wait_for '^exit status [0-9]+'

shown=$(pane)
echo "$shown"
grep -qxE "$(shown_start "${texts[guess_prompt]}") *" <<< "$shown" ||
  fail "the guess prompt was not shown once, alone on its line"
grep -qx '٣' <<< "$shown" || fail "the guess was not echoed"
reveal=${texts[reveal]}
die=$(sed -nE "s/^$(literally "${reveal%%"{dice}"*}")([1-6])$(shown_start "${reveal#*"{dice}"}") *\$/\1/p" <<< "$shown")
[[ -n $die ]] || fail "no reveal line"
verdict=$(grep -xF -e "${texts[won]}" -e "${texts[lost]}" <<< "$shown") ||
  fail "no verdict: the digit was not read as a number"
if [[ $die == 3 ]]; then expected=${texts[won]}; else expected=${texts[lost]}; fi
[[ $verdict == "$expected" ]] || fail "die $die, guess 3, verdict $verdict"
[[ $(grep -c "^$(literally "${texts[invalid_response]}")" <<< "$shown") == 1 ]] ||
  fail "the line cut by Ctrl+Z was not one answer"
grep -qx 'exit status 0' <<< "$shown" || fail "Ctrl+Z did not end the game with status 0"
! grep -qF "${texts[reopening]}" <<< "$shown" || fail "Ctrl+Z played on"

# The second game, in Russian: wine takes the language from LC_ALL, and the
# terminal's character set from a locale compiled here.
localedef -i ru_RU -f UTF-8 "$work/ru_RU.UTF-8"
russian="LOCPATH=$(printf %q "$work") LC_ALL=ru_RU.UTF-8"
# The message as the game writes it to a file, in UTF-8.
status=0
env LOCPATH="$work" LC_ALL=ru_RU.UTF-8 wine "$game" < /dev/null > /dev/full 2> "$work/message" || status=$?
[[ $status == 1 ]] || fail "a write to a full disk ended with status $status"
message=$(tr -d '\r' < "$work/message")
LC_ALL=C grep -q '[^ -~]' <<< "$message" || fail "the message is not in Russian: $message"
start russian "$russian wine $(printf %q "$game") > /dev/full"
wait_for '^exit status [0-9]+'
shown=$(pane)
echo "$shown"
grep -qxF "$message" <<< "$shown" || fail "the console did not show: $message"
grep -qx 'exit status 1' <<< "$shown" || fail "the failed write did not end the game with status 1"

[[ $had_home_wine == yes || ! -e ${HOME:-/nonexistent}/.wine ]] || fail "wine made a prefix in $HOME/.wine"
echo "console: ok"
