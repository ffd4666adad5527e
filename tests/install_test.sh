#!/usr/bin/env bash
# Installs the game as a user would and plays a scripted session with what
# was installed.
#   install_test.sh install BUILD_DIR [EMULATOR...]   cmake --install into a temporary prefix
#   install_test.sh package BUILD_DIR [EMULATOR...]   cpack -G DEB, unpacked with dpkg-deb -x
# The game of a cross build plays under EMULATOR, the command that runs the
# target's programs. Exits 77 (skipped) when a packaging tool is missing.
# The package is checked as Debian checks one: its files, modes and dates,
# what it depends on, lintian, and the game's hardening by hardening-check.
set -euo pipefail
mode=$1
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$2" && pwd)
emulator=("${@:3}")
source "$(dirname "$0")/work_folder.sh"
source "$(dirname "$0")/game_texts.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

plays() {  # the executable plays a scripted session to its end
  local game=$1 out
  out=$(printf '3\nmaybe\nYES\n9\nno\n' | "${emulator[@]}" "$game" --ignored-argument) || fail "$game exited with $?"
  local reveal=${texts[reveal]}
  grep -qF "${texts[replay_prompt]}${texts[invalid_response]}" <<< "$out" || fail "no invalid-response line"
  grep -qxF "${texts[out_of_range]}" <<< "$out" || fail "no out-of-range line"
  [[ $(tail -n 1 <<< "$out") == *"${texts[ending]}" ]] || fail "did not end with the exit line"
  [[ $(grep -cxE "$(literally "${reveal%%"{dice}"*}")[1-6]$(literally "${reveal#*"{dice}"}")" <<< "$out") == 2 ]] ||
    fail "not two turns"
}

files_under() { (cd "$1" && find . -type f -o -type l | sort); }

case $mode in
  install)
    cmake --install "$build" --prefix "$work/prefix" > /dev/null
    expected=$'./bin/dice-guess\n./share/man/man6/dice-guess.6.gz'
    [[ $(files_under "$work/prefix") == "$expected" ]] || fail "installed: $(files_under "$work/prefix")"
    plays "$work/prefix/bin/dice-guess"
    page=$work/prefix/share/man/man6/dice-guess.6.gz
    if command -v mandoc > /dev/null; then mandoc -T lint -W warning "$page"; fi
    # In a UTF-8 locale, whatever the caller's: the page shows digits of other scripts.
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2> "$work/man.err")
    [[ ! -s $work/man.err ]] || fail "man -l: $(cat "$work/man.err")"
    grep -q 'EXIT STATUS' <<< "$rendered" || fail "the manual page did not render"
    [[ $(head -n 1 <<< "$rendered") == *'dice-guess Manual'* ]] || fail "the manual page names another manual"
    # The example digits of other scripts: shown where the terminal has them,
    # named by code point everywhere (an ASCII terminal drops the characters).
    in_ascii=$(LANG=C MANWIDTH=80 man -l "$page" 2> /dev/null | tr -s ' \n' '  ')
    in_utf8=$(tr -s ' \n' '  ' <<< "$rendered")
    for digit in '٣ (U+0663)' '३ (U+0969)' '３ (U+FF13)'; do
      [[ $in_utf8 == *"$digit"* ]] || fail "the manual in UTF-8 does not show $digit"
      [[ $in_ascii == *" ${digit#* }"* ]] || fail "the manual in ASCII does not name ${digit#* }"
    done
    ;;
  package)
    for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog hardening-check; do
      command -v "$tool" > /dev/null || exit 77
    done
    # Made with the SOURCE_DATE_EPOCH $1: a date given, or none (empty).
    make_package() {
      rm -rf -- "$work/package"
      (cd "$build" && SOURCE_DATE_EPOCH=$1 cpack -G DEB -B "$work/package" > "$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
      debs=("$work"/package/dice-guess_1.0.0_*.deb)  # named for the target's architecture
      deb=${debs[0]}
      [[ ${#debs[@]} == 1 && -f $deb ]] || fail "no one package: ${debs[*]}"
    }
    # Every folder 755, the texts 644, the game 755; root's; dated $1 (seconds).
    modes_and_dates() {
      local day expected_modes
      day=$(date -u -d "@$1" '+%Y-%m-%d %H:%M')
      expected_modes=$(printf '%s\n' './usr/' './usr/games/' './usr/share/' './usr/share/doc/' './usr/share/doc/dice-guess/' \
                                       './usr/share/man/' './usr/share/man/man6/' | sed "s|^|drwxr-xr-x root/root $day |"
                       printf '%s\n' './usr/games/dice-guess' | sed "s|^|-rwxr-xr-x root/root $day |"
                       printf '%s\n' './usr/share/doc/dice-guess/changelog.gz' './usr/share/doc/dice-guess/copyright' \
                                      './usr/share/man/man6/dice-guess.6.gz' | sed "s|^|-rw-r--r-- root/root $day |")
      [[ $(dpkg-deb --contents "$deb" | awk '{ print $1, $2, $4, $5, $6 }' | sort -k5) == "$(sort -k5 <<< "$expected_modes")" ]] ||
        fail "modes, owners or dates, not those of $day: $(dpkg-deb --contents "$deb")"
    }
    make_package 1234567890
    modes_and_dates 1234567890
    make_package ''
    modes_and_dates "$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -STimestamp)"
    [[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "section"
    # The C++ runtime is linked in: the C library is all that the game needs.
    depends=$(dpkg-deb -f "$deb" Depends)
    [[ $depends =~ ^libc6\ \(\>=\ ([0-9.]+)\)$ ]] || fail "dependencies: $depends"
    floor=${BASH_REMATCH[1]}
    dpkg-deb -x "$deb" "$work/root"
    game=$work/root/usr/games/dice-guess
    # Ubuntu 22.04's C library, 2.35, is enough: the game calls nothing newer.
    # (A cross build's floor is the cross C library's own, whatever it calls.)
    newest=$(readelf --dyn-syms -W "$game" | grep -o 'GLIBC_[0-9.]*' | sort -uV | tail -n 1)
    dpkg --compare-versions "${newest#GLIBC_}" le 2.35 || fail "calls the C library of $newest"
    if ((${#emulator[@]} == 0)); then
      dpkg --compare-versions "$floor" le 2.35 || fail "needs a C library newer than 2.35: $depends"
    fi
    # Hardened as Debian's own packages are. (Its _FORTIFY_SOURCE has no call
    # to check in the game, whose buffers' sizes are known at run time only;
    # hardening_flags_test.sh sees it in the game's files.)
    hardening-check --nofortify --nocfprotection "$game" > "$work/hardening" || { cat "$work/hardening"; fail "not hardened"; }
    plays "$game"
    if command -v lintian > /dev/null; then
      lintian -I --fail-on error,warning "$deb" > "$work/lintian" || { cat "$work/lintian"; fail "lintian reports errors or warnings"; }
      # hardening-no-fortify-functions is the one tag left, and it is no fault:
      # the game passes read, memcpy and memmove only buffers whose size the
      # compiler cannot know (the input block and the output buffer, sized at
      # run time) or can prove large enough, so _FORTIFY_SOURCE has no call
      # to turn into a checked one and lintian finds no checked import.
      tags=$(grep -o 'hardening-[a-z-]*' "$work/lintian" | grep -vx 'hardening-no-fortify-functions' || true)
      [[ -z $tags ]] || { cat "$work/lintian"; fail "lintian reports $tags"; }
    fi
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "$mode: ok"
