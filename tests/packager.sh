# Sourced after work_folder.sh by the scripts that build and pack: `packager`
# runs a command as the packager, with umask 022 unless PACKAGER_UMASK says
# otherwise: as root, the user nobody, so that a fault is stopped by the
# system rather than carried out; as anyone else, that user. HOME and TMPDIR
# lie in $work, and git may read the checkouts there, which are the
# packager's own once hand_to_packager has run.
mkdir -p "$work/home" "$work/tmp"
packager() {
  local as=(env)
  if ((EUID == 0)); then as=(setpriv --reuid=nobody --regid=nogroup --clear-groups env); fi
  "${as[@]}" HOME="$work/home" TMPDIR="$work/tmp" \
    GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=safe.directory GIT_CONFIG_VALUE_0="*" \
    bash -c 'umask "$0" && exec "$@"' "${PACKAGER_UMASK:-022}" "$@"
}
hand_to_packager() { if ((EUID == 0)); then chown -R nobody:nogroup "$work"; fi; }
