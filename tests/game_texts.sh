# Sourced by the project's scripts: the game's texts as the tests expect them
# (game_texts.txt), in the array texts, texts[won] and so on.
declare -A texts
while IFS= read -r line; do
  if [[ $line =~ ^([a-z_]+)=\"(.*)\"$ ]]; then texts[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}; fi
done < "$(dirname "${BASH_SOURCE[0]}")/game_texts.txt"
unset line
(( ${#texts[@]} > 0 )) || { echo "FAIL: no texts in game_texts.txt" >&2; exit 1; }

# The text as an extended regular expression matches it.
literally() { sed 's/[][\.*^$+?(){}|/]/\\&/g' <<< "$1"; }
