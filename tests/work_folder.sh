# Sourced by the project's scripts: a temporary folder of the script's own in
# $work, removed when the script exits (by remove_work, which a script whose
# own trap does more calls from it). The script stops if mktemp gave no
# folder, so that no clean-up ever removes anything but that folder.
work=$(mktemp -d) || { echo "FAIL: no temporary folder" >&2; exit 1; }
if [[ -z $work || $work != /*/?* || ! -d $work || -L $work ]]; then
  echo "FAIL: mktemp gave no temporary folder of its own: '$work'" >&2
  exit 1
fi
remove_work() { if [[ -n $work && $work == /*/?* && -d $work ]]; then rm -rf -- "$work"; fi; }
trap remove_work EXIT
