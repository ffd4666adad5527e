#!/usr/bin/env bash
# Prints the README's command to play or to test: the first or the second
# line of the code block right after the line "<!-- commands: play, test",
# wherever the prose around it puts that block.
#   tests/readme_command.sh play|test [README]
set -euo pipefail
readme=${2:-$(dirname "$0")/../README.md}
case ${1-} in play) want=1 ;; test) want=2 ;; *) echo "usage: readme_command.sh play|test [README]" >&2; exit 2 ;; esac
awk -v want="$want" '/^<!-- commands: play, test/ && !mark { mark = NR }
  mark && NR == mark + 1 && $0 != "```sh" { exit }
  mark && NR == mark + 1 + want && !/^```/ { print; found = 1; exit }
  END { exit !found }' "$readme" || { echo "FAIL: no $1 command marked in $readme" >&2; exit 1; }
