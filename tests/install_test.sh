#!/usr/bin/env bash
# Installs the game as a user would and plays a scripted session with what
# was installed.
#   install_test.sh install BUILD_DIR [EMULATOR...]   cmake --install into a temporary prefix
#   install_test.sh package BUILD_DIR [EMULATOR...]   cpack -G DEB, unpacked with dpkg-deb -x
#   install_test.sh rpm BUILD_DIR [EMULATOR...]       cpack -G RPM, installed with rpm into a scratch root
#   install_test.sh file-systems BUILD_DIR            cpack -G DEB in TMPDIR and in /dev/shm: the same bytes
# The game of a cross build plays under EMULATOR, the command that runs the
# target's programs. Exits 77 (skipped) when a packaging tool is missing.
# The Debian package is checked as Debian checks one: its files, modes and
# dates, what it depends on, lintian, and the game's hardening by
# hardening-check. The RPM as the RPM world checks one: its header, files,
# modes, dates and changelog, what rpm finds it depends on, rpmlint; then rpm
# installs, verifies and removes it. Packages are made by the packager of
# packager.sh (as root, the user nobody), which as root needs a mount
# namespace (below).
set -euo pipefail
mode=$1
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$2" && pwd)
emulator=("${@:3}")
source "$(dirname "$0")/work_folder.sh"
source "$(dirname "$0")/packager.sh"
source "$(dirname "$0")/game_texts.sh"
hand_to_packager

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
needed_libraries() { readelf -d -W "$1" | sed -n 's/^.*(NEEDED).*\[\(.*\)\]$/\1/p'; }

# cpack as the packager in the build folder, the package made in the folder
# $1 (the rest cpack's arguments); false if any step fails. CPack writes in
# the build folder what it installed (install_manifest_*.txt): as root, the
# packager has a copy of the build folder of its own, laid over it in a
# mount namespace, and the caller's build stays as it was.
pack() {
  local into=$1
  shift
  if ((EUID != 0)); then (cd "$build" && packager cpack -B "$into" "$@"); return; fi
  if [[ ! -d $work/build ]]; then
    cp -R --preserve=mode,timestamps "$build" "$work/build" && chown -R nobody:nogroup "$work/build" || return
  fi
  work=$work unshare --mount -- bash -c 'mount --bind "$1" "$2" && cd "$2" && source "$3" && packager cpack "${@:4}"' \
    pack "$work/build" "$build" "$source_dir/tests/packager.sh" -B "$into" "$@"
}
# As root, the packager (nobody) must reach the build and source folders
# where CPack's configuration names them, and the test must be let make a
# mount namespace.
can_pack() {
  ((EUID == 0)) || return 0
  local folder
  for folder in "$build" "$source_dir"; do
    if ! packager test -x "$folder"; then
      echo "skipped: as root, packages are made as nobody, who cannot reach $folder"
      exit 77
    fi
  done
  if ! unshare --mount true 2> /dev/null; then
    echo "skipped: as root, packages are made as nobody in a mount namespace, which this machine lets the test make none of"
    exit 77
  fi
}

case $mode in
  install)
    cmake --install "$build" --prefix "$work/prefix" > /dev/null
    expected=$'./bin/dice-guess\n./share/licenses/dice-guess/LICENSE\n./share/man/man6/dice-guess.6.gz'
    [[ $(files_under "$work/prefix") == "$expected" ]] || fail "installed: $(files_under "$work/prefix")"
    cmp "$source_dir/LICENSE" "$work/prefix/share/licenses/dice-guess/LICENSE" || fail "the license installed is not LICENSE"
    plays "$work/prefix/bin/dice-guess"
    page=$work/prefix/share/man/man6/dice-guess.6.gz
    if command -v mandoc > /dev/null; then mandoc -T lint -W warning "$page"; fi
    # Rendered by man-db's man, whose options the checks take (BSD's and
    # mandoc's man take none of them).
    if ! command -v mandb > /dev/null; then
      echo "left out, the manual page as man shows it: man here is not man-db's"
      echo "$mode: ok"
      exit 0
    fi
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
    for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog hardening-check readelf; do
      command -v "$tool" > /dev/null || { echo "skipped: no $tool here"; exit 77; }
    done
    can_pack
    # Made with the SOURCE_DATE_EPOCH $1: a date given, or none (empty).
    make_package() {
      rm -rf -- "$work/package"
      SOURCE_DATE_EPOCH=$1 pack "$work/package" -G DEB > "$work/cpack.log" || { cat "$work/cpack.log"; fail "cpack"; }
      debs=("$work"/package/dice-guess_1.0.0_*.deb)  # named for the target's architecture
      deb=${debs[0]}
      [[ ${#debs[@]} == 1 && -f $deb ]] || fail "no one package: ${debs[*]}"
    }
    # Every folder 755, the texts 644, the game 755; root's; dated $1 (seconds).
    modes_and_dates() {
      local day expected_modes
      day=$(date -u -d "@$1" '+%Y-%m-%d %H:%M')
      expected_modes=$(printf '%s\n' './' './usr/' './usr/games/' './usr/share/' './usr/share/doc/' './usr/share/doc/dice-guess/' \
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
    dpkg-deb -x "$deb" "$work/root"
    game=$work/root/usr/games/dice-guess
    # Installed-Size as dpkg-gencontrol counts it in the files unpacked,
    # whatever the file system of the folder the package was made in.
    mkdir -p "$work/gencontrol/debian"
    printf '%s\n' 'Source: dice-guess' 'Maintainer: A <a@example.invalid>' '' 'Package: dice-guess' 'Architecture: any' \
                  'Description: d' ' d' > "$work/gencontrol/debian/control"
    cp "$source_dir/packaging/changelog" "$work/gencontrol/debian/changelog"
    counted=$(cd "$work/gencontrol" && dpkg-gencontrol -P"$work/root" -O 2> /dev/null | sed -n 's/^Installed-Size: //p')
    [[ -n $counted && $(dpkg-deb -f "$deb" Installed-Size) == "$counted" ]] ||
      fail "Installed-Size $(dpkg-deb -f "$deb" Installed-Size), where dpkg-gencontrol counts '$counted'"
    # Depends names the package of each library that the game needs, and no
    # other: with the C++ runtime linked in, the C library alone.
    declare -A package_of=([libc.so.6]=libc6 [libm.so.6]=libc6 [ld-linux-x86-64.so.2]=libc6
                           [ld-linux-aarch64.so.1]=libc6 [ld64.so.1]=libc6 [ld64.so.2]=libc6 [ld-linux-riscv64-lp64d.so.1]=libc6
                           [libstdc++.so.6]=libstdc++6 [libgcc_s.so.1]=libgcc-s1
                           [libc++.so.1]=libc++1-14 [libc++abi.so.1]=libc++abi1-14)
    expected=$(for library in $(needed_libraries "$game"); do echo "${package_of[$library]:-"unknown $library"}"; done | sort -u)
    depends=$(dpkg-deb -f "$deb" Depends)
    [[ $(sed 's/, /\n/g' <<< "$depends" | sed 's/ .*//' | sort -u) == "$expected" ]] ||
      fail "depends on $depends, where the game needs $(needed_libraries "$game" | tr '\n' ' ')"
    # The C library at the newest version that the game calls, on either
    # processor: an older one lacks what it calls, a newer one would shut out
    # systems where it runs. Ubuntu 22.04's, 2.35, is enough.
    [[ $depends =~ (^|, )libc6\ \(\>=\ ([0-9.]+)\)(,|$) ]] || fail "no version of the C library: $depends"
    floor=${BASH_REMATCH[2]}
    newest=$(readelf --dyn-syms -W "$game" | grep -o 'GLIBC_[0-9.]*' | sort -uV | tail -n 1)
    newest=${newest#GLIBC_}
    # Packed relative relocations, which a packager's -z pack-relative-relocs
    # asks for, need the loader of 2.36; the game's own flags ask for none.
    if readelf -V -W "$game" | grep -q 'Name: GLIBC_ABI_DT_RELR'; then
      dpkg --compare-versions "$newest" ge 2.36 || newest=2.36
    else
      dpkg --compare-versions "$floor" le 2.35 || fail "needs a C library newer than 2.35: $depends"
    fi
    [[ $floor == "$newest" ]] || fail "asks for the C library $floor, where the game needs $newest"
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
  rpm)
    for tool in cpack rpmbuild rpm rpmlint dpkg-deb dpkg-shlibdeps dpkg-parsechangelog readelf; do
      command -v "$tool" > /dev/null || { echo "skipped: no $tool here"; exit 77; }
    done
    can_pack
    # rpm keeps a database in HOME (on Debian), rpmlint its word lists: the test's own.
    export HOME=$work/home
    # The architecture by rpm's name, as the game's own header gives it.
    # 64-bit PowerPC by its byte order as well.
    header=$(readelf -h "$build/dice-guess")
    case "$(sed -n 's/^ *Machine: *//p' <<< "$header"), $(sed -n 's/^ *Data: .*, //p' <<< "$header")" in
      *X86-64,*) arch=x86_64 ;;
      AArch64,*) arch=aarch64 ;;
      "IBM S/390",*) arch=s390x ;;
      RISC-V,*) arch=riscv64 ;;
      "PowerPC64, little endian") arch=ppc64le ;;
      *) fail "no RPM architecture known for $build/dice-guess" ;;
    esac
    # Made with the SOURCE_DATE_EPOCH $1 (a date given, or none: empty), from
    # the changelog $2 (or, if none is given, the project's).
    make_rpm() {
      rm -rf -- "$work/rpm"
      SOURCE_DATE_EPOCH=$1 pack "$work/rpm" -G RPM ${2:+-D "CPACK_DICE_GUESS_CHANGELOG=$2"} > "$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log"; fail "cpack -G RPM"; }
      package=$work/rpm/dice-guess-1.0.0-1.$arch.rpm
      [[ $(cd "$work/rpm" && echo *.rpm) == "${package##*/}" ]] || fail "not the one package ${package##*/}: $(ls "$work/rpm")"
    }
    query() { rpm -qp --qf "$1" "$package"; }
    # Its own files and folder alone (none of the system's), the game 755,
    # the texts 644, all root's and dated $1 (seconds), as is the package.
    files_and_dates() {
      local files='[%{FILEMODES:perms} %{FILEUSERNAME} %{FILEGROUPNAME} %{FILEMTIMES} %{FILENAMES}\n]'
      [[ $(query "$files") == "-rwxr-xr-x root root $1 /usr/bin/dice-guess
drwxr-xr-x root root $1 /usr/share/licenses/dice-guess
-rw-r--r-- root root $1 /usr/share/licenses/dice-guess/LICENSE
-rw-r--r-- root root $1 /usr/share/man/man6/dice-guess.6.gz" ]] || fail "files, modes, owners or dates, not those of $1: $(query "$files")"
      [[ $(query '%{BUILDTIME} %{BUILDHOST}') == "$1 reproducible" ]] || fail "built: $(query '%{BUILDTIME} %{BUILDHOST}')"
    }

    # With a date given, from a changelog of two entries that holds what the
    # conversion to rpm's format must handle: an item of two lines, what rpm
    # would take for macros, an empty line, a list in an item.
    cat > "$work/changelog" <<'CHANGELOG'
dice-guess (1.1.0) unstable; urgency=medium

  * Guesses 100% longer, %{name} and %% as typed,
    read at once.

  * A list:
    - its item.

 -- A Developer <a.developer@example.invalid>  Fri, 01 Jan 2027 10:00:00 +0100

dice-guess (1.0.0) unstable; urgency=medium

  * First release.

 -- The dice-guess developers <dice-guess@example.invalid>  Tue, 15 Dec 2026 00:00:00 +0000
CHANGELOG
    make_rpm 1234567890 "$work/changelog"
    files_and_dates 1234567890
    [[ $(rpm -qp --changelog "$package") == "* Fri Jan 01 2027 A Developer <a.developer@example.invalid> - 1.1.0-1
- Guesses 100% longer, %{name} and %% as typed,
  read at once.
- A list:
  - its item.

* Tue Dec 15 2026 The dice-guess developers <dice-guess@example.invalid> - 1.0.0-1
- First release." ]] || fail "changelog: $(rpm -qp --changelog "$package")"

    # The project's changelog, which dates it.
    make_rpm ''
    files_and_dates "$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -STimestamp)"
    changelog=$(rpm -qp --changelog "$package")
    [[ $(head -n 1 <<< "$changelog") == "* "*" - 1.0.0-1" ]] || fail "the changelog's newest entry is not this version's: $changelog"
    [[ $(tail -n 2 <<< "$changelog") == "* Tue Dec 15 2026 The dice-guess developers <dice-guess@example.invalid> - 1.0.0-1
- First release: the playable game, with its manual page." ]] || fail "the changelog does not end with the first release: $changelog"
    [[ $(query '%{LICENSE} %{GROUP}') == 'MIT Amusements/Games' ]] || fail "license or group: $(query '%{LICENSE} %{GROUP}')"
    [[ $(rpm -qp --licensefiles "$package") == /usr/share/licenses/dice-guess/LICENSE ]] || fail "the license is not marked %license"
    # Summary and description word for word those of the Debian package,
    # whose description field is the summary, then the text indented by one
    # space (an empty line a dot).
    pack "$work/deb" -G DEB > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
    debs=("$work"/deb/dice-guess_1.0.0_*.deb)
    debian=$(dpkg-deb -f "${debs[0]}" Description)
    [[ $(query '%{SUMMARY}') == "$(head -n 1 <<< "$debian")" ]] || fail "summary: $(query '%{SUMMARY}') / $debian"
    [[ $(query '%{DESCRIPTION}') == "$(tail -n +2 <<< "$debian" | sed 's/^ //; s/^\.$//')" ]] ||
      fail "description: $(query '%{DESCRIPTION}') / $debian"
    [[ $(query '%{DESCRIPTION}') == "Each turn the game rolls a six-sided die"* ]] || fail "no description: $(query '%{DESCRIPTION}')"
    # What rpm found the game to need: each library that it links (with the
    # C++ runtime linked in, the C library, with libc++ its mathematics part
    # too, and its loader) and no other, the C library of version 2.35 at
    # most, as the Debian package says.
    requires=$(rpm -qp --requires "$package")
    libraries=$(needed_libraries "$build/dice-guess")
    for library in $libraries; do
      grep -qxF "$library()(64bit)" <<< "$requires" || fail "no dependency on $library: $requires"
    done
    ! grep -vxE "($(literally "$libraries" | paste -sd '|'))\(([A-Z_]+[0-9.]+|GLIBC_ABI_DT_RELR)?\)\(64bit\)|rtld\(GNU_HASH\)|rpmlib\(.*" <<< "$requires" ||
      fail "needs more than $(tr '\n' ' ' <<< "$libraries"): $requires"
    newest=$(grep -o 'GLIBC_[0-9.]*' <<< "$requires" | sort -uV | tail -n 1)
    grep -qF 'GLIBC_ABI_DT_RELR' <<< "$requires" ||
      dpkg --compare-versions "${newest#GLIBC_}" le 2.35 || fail "needs the C library of $newest"
    # rpmlint: no error but the signature that a package made here lacks.
    # The manual page is gzipped, as in the Debian package and most of the
    # RPM world (rpmlint's own default is bzip2).
    printf '%s\n' 'CompressExtension = "gz"' 'Filters = [" E: no-signature$"]' > "$work/rpmlint.toml"
    rpmlint -c "$work/rpmlint.toml" "$package" > "$work/rpmlint" 2>&1 || { cat "$work/rpmlint"; fail "rpmlint reports errors"; }
    grep -q '^ *1 packages and 0 specfiles checked; 0 errors' "$work/rpmlint" || { cat "$work/rpmlint"; fail "rpmlint checked no package"; }

    # Installed by rpm into a scratch root of the test's own: as root, or as
    # root in a user namespace; --nodeps, since no package there provides the
    # C library (what the game needs is checked above); --ignorearch for a
    # cross build's package.
    as_root=()
    if ((EUID != 0)); then
      unshare --map-root-user true 2> /dev/null || { echo "rpm: not installed: needs root or a user namespace"; exit 77; }
      as_root=(unshare --map-root-user)
    fi
    other_arch=()
    if ((${#emulator[@]})); then other_arch=(--ignorearch); fi
    root=$work/root
    mkdir "$root"
    in_root() { "${as_root[@]}" rpm --root "$root" --dbpath /var/lib/rpm "$@"; }
    { in_root --initdb && in_root -i --nodeps "${other_arch[@]}" "$package"; } > "$work/rpm.log" 2>&1 ||
      { cat "$work/rpm.log"; fail "rpm -i"; }
    [[ $(in_root -q dice-guess) == "dice-guess-1.0.0-1.$arch" ]] || fail "installed: $(in_root -qa)"
    in_root -V --nodeps dice-guess > "$work/verify" 2>&1 || { cat "$work/verify"; fail "installed files differ from the package's"; }
    [[ $(files_under "$root/usr") == $'./bin/dice-guess\n./share/licenses/dice-guess/LICENSE\n./share/man/man6/dice-guess.6.gz' ]] ||
      fail "installed: $(files_under "$root/usr")"
    # The game and its manual page as in the Debian package, byte for byte:
    # stripped by CPack alone, compressed by the build alone.
    dpkg-deb -x "${debs[0]}" "$work/deb/root"
    cmp "$root/usr/bin/dice-guess" "$work/deb/root/usr/games/dice-guess" || fail "the game is not the Debian package's"
    cmp "$root/usr/share/man/man6/dice-guess.6.gz" "$work/deb/root/usr/share/man/man6/dice-guess.6.gz" ||
      fail "the manual page is not the Debian package's"
    plays "$root/usr/bin/dice-guess"
    in_root -e dice-guess > "$work/rpm.log" 2>&1 || { cat "$work/rpm.log"; fail "rpm -e"; }
    [[ -z $(files_under "$root/usr") && ! -e $root/usr/share/licenses/dice-guess ]] || fail "rpm -e left $(find "$root/usr")"
    ;;
  file-systems)
    for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog readelf; do
      command -v "$tool" > /dev/null || { echo "skipped: no $tool here"; exit 77; }
    done
    can_pack
    # The same package whatever the file system it is made on, though each
    # gives folders other sizes: ext4 4 KiB or 1 KiB, tmpfs less.
    if [[ ! -d /dev/shm || $(stat -f -c %T /dev/shm) != tmpfs ]]; then
      echo "skipped: /dev/shm is missing or not tmpfs"
      exit 77
    fi
    if [[ $(stat -f -c %T "$work") == tmpfs ]]; then
      echo "skipped: TMPDIR is on tmpfs, as /dev/shm is: set TMPDIR to a folder on another file system"
      exit 77
    fi
    shm=$(mktemp -d -p /dev/shm dice-guess.XXXXXX)
    trap 'if [[ $shm == /dev/shm/dice-guess.?* && -d $shm ]]; then rm -rf -- "$shm"; fi; remove_work' EXIT
    if ((EUID == 0)); then chown nobody:nogroup "$shm"; fi
    sums=() sizes=()
    for folder in "$work/package" "$shm/package"; do
      pack "$folder" -G DEB > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack in $folder"; }
      debs=("$folder"/dice-guess_1.0.0_*.deb)
      [[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "no one package: ${debs[*]}"
      sums+=("$(sha256sum < "${debs[0]}")")
      sizes+=("$(dpkg-deb -f "${debs[0]}" Installed-Size)")
    done
    [[ ${sums[0]} == "${sums[1]}" ]] ||
      fail "other bytes on $(stat -f -c %T "$work") and on tmpfs (Installed-Size ${sizes[0]} and ${sizes[1]})"
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "$mode: ok"
