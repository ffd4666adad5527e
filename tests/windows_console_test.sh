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
# The third game: standard output goes to a file while input is the console;
# the prompts must go to the file with the rest, none to the console.
# The fourth game: standard error goes to a file while input and output are
# the console, in a pane wide enough for 4,095 spaces and a digit outside the
# first plane typed on one line: the game reads 4,096 units at a time, so the
# digit's surrogate pair comes in two reads and must be joined. The prompts
# must go to the file, each line break as CR LF.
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

# Starts a session whose pane (WIDTH columns, 100 unless told) says which
# wine prefix it has, then runs the shell command. The terminal must not take
# Ctrl+Z for itself (it would suspend wine).
start() {
  session=$1
  tmux_ new-session -d -s "$session" -x "${3:-100}" -y 30 -e "WINEPREFIX=$WINEPREFIX" -e "WINEDEBUG=$WINEDEBUG" \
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

# Waits until the file has a line matching the pattern.
wait_in_file() {
  for _ in $(seq 600); do
    grep -qE "$2" "$1" 2> /dev/null && return 0
    sleep 0.1
  done
  fail "$1 never held /$2/"
}

# Waits until the pane's cursor stands in the column given: wine's console
# has echoed, so it has read, all typed before it.
wait_for_column() {
  for _ in $(seq 600); do
    [[ $(tmux_ display-message -p -t "$session" '#{cursor_x}') == "$1" ]] && return 0
    sleep 0.1
  done
  fail "the cursor never came to column $1"
}

pane() { tmux_ capture-pane -t "$session" -p | sed '/^$/d'; }

# The die of the reveal line that the text holds, the line ending as given.
reveal=${texts[reveal]}
revealed_die() {
  sed -nE "s/^$(literally "${reveal%%"{dice}"*}")([1-6])$2\$/\1/p" <<< "$1"
}
# The verdict that a guess of the value given earns against the die.
verdict_for() { if [[ $1 == "$2" ]]; then echo "${texts[won]}"; else echo "${texts[lost]}"; fi; }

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
die=$(revealed_die "$shown" "$(shown_start "${reveal#*"{dice}"}") *")
[[ -n $die ]] || fail "no reveal line"
verdict=$(grep -xF -e "${texts[won]}" -e "${texts[lost]}" <<< "$shown") ||
  fail "no verdict: the digit was not read as a number"
[[ $verdict == "$(verdict_for "$die" 3)" ]] || fail "die $die, guess 3, verdict $verdict"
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

# The third game: standard output to a file. The console shows only what is
# typed.
start to_file "LANG=C.UTF-8 wine $(printf %q "$game") > $(printf %q "$work/out")"
wait_in_file "$work/out" "^$(literally "${texts[turn_heading]}")"
tmux_ send-keys -t to_file 4 Enter
wait_in_file "$work/out" "^$(literally "${texts[separator]}")"
tmux_ send-keys -t to_file no Enter
wait_for '^exit status [0-9]+'
shown=$(pane)
echo "$shown"
grep -qx 'exit status 0' <<< "$shown" || fail "the game with output to a file did not end with status 0"
out=$(cat -A "$work/out")
die=$(revealed_die "$(tr -d '\r' < "$work/out")" "$(literally "${reveal#*"{dice}"}")")
[[ -n $die ]] || fail "no reveal line in the file: $out"
printf '%s\r\n' "${texts[opening]}" "${texts[turn_heading]}" "${texts[guess_prompt]}" "${texts[separator]}" \
  "${reveal/"{dice}"/$die}" "$(verdict_for "$die" 4)" "${texts[replay_prompt]}${texts[ending]}" > "$work/expected"
cmp -s "$work/out" "$work/expected" || fail "standard output, a file, did not hold the game and its prompts: $out"
! grep -qF -e "$(shown_start "${texts[guess_prompt]}")" -e "$(shown_start "${texts[replay_prompt]}")" <<< "$shown" ||
  fail "a prompt went to the console, not to standard output"

# The fourth game: standard error to a file, and a guess of 4,095 spaces and
# U+1D7D1, MATHEMATICAL BOLD DIGIT THREE. Wine's console decodes the bytes
# that the terminal gives in pieces of 4 KiB, and a character cut between two
# pieces comes to the game as U+FFFD: the digit is typed apart, once the
# console has read every space.
start to_error "LANG=C.UTF-8 wine $(printf %q "$game") 2> $(printf %q "$work/err")" 4200
wait_in_file "$work/err" "^$(literally "${texts[guess_prompt]}")"
tmux_ send-keys -t to_error -l "$(printf '%4095s' '')"
wait_for_column 4095
tmux_ send-keys -t to_error -l $'\U0001D7D1'
tmux_ send-keys -t to_error Enter
wait_in_file "$work/err" "$(literally "${texts[replay_prompt]}")"
tmux_ send-keys -t to_error no Enter
wait_for '^exit status [0-9]+'
shown=$(pane)
echo "$shown" | sed 's/   */ /g'
grep -qx 'exit status 0' <<< "$shown" || fail "the game with standard error to a file did not end with status 0"
die=$(revealed_die "$shown" "$(shown_start "${reveal#*"{dice}"}") *")
[[ -n $die ]] || fail "no reveal line"
verdict=$(grep -xF -e "${texts[won]}" -e "${texts[lost]}" -e "${texts[not_a_number]}" <<< "$shown") ||
  fail "no verdict"
[[ $verdict == "$(verdict_for "$die" 3)" ]] ||
  fail "die $die, guess 3 after 4,095 spaces, its surrogates read apart, verdict $verdict"
printf '%s\r\n%s' "${texts[guess_prompt]}" "${texts[replay_prompt]}" > "$work/expected"
cmp -s "$work/err" "$work/expected" || fail "standard error did not hold the prompts: $(cat -A "$work/err")"

[[ $had_home_wine == yes || ! -e ${HOME:-/nonexistent}/.wine ]] || fail "wine made a prefix in $HOME/.wine"
echo "console: ok"
