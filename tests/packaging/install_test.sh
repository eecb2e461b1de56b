#!/usr/bin/env bash
# The installed programs: `cmake --install` into a scratch DESTDIR, then
#   tree  the layout (programs in bin/, texts in share/kvedit and
#         share/khedit, man pages in share/man/man1), the installed
#         programs' --version and --help, and man pages that render without
#         warnings and name every option the programs take;
#   help  the installed kvedit and khedit, started in an empty directory,
#         show their System Menu help from the installed share/ folder (the
#         installed KVMENU.HLP and KHMENU.HLP carry a mark the source tree's
#         copies lack); needs tmux;
#   deb   cpack builds the .deb with its files and runtime dependencies.
# Exit code 77: a tool the mode needs is missing (ctest counts a skip).
set -u
mode=${1:?usage: install_test.sh tree|help|deb CMAKE BUILD_DIR [CPACK]}
cmake=${2:?no cmake}
build=${3:?no build directory}
cpack=${4:-}
here=$(cd "$(dirname "$0")" && pwd)

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

if [[ $mode == help ]]; then
  source "$here/../e2e/lib.sh"
  e2e_init install_help
  scratch=$E2E_DIR
else
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/kv-install.XXXXXX") || fail "no scratch directory"
  trap 'rm -rf "$scratch"' EXIT
fi
dest=$scratch/dest
usr=$dest/usr

install_tree() {
  DESTDIR=$dest "$cmake" --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$scratch/install.log")"
}

# The option names a program's --help lists.
options_of() { "$1" --help | grep -o -- '--[a-z0-9-]*' | sort -u; }

case $mode in
  tree)
    install_tree
    for file in bin/kvedit bin/khedit bin/kvsim bin/kvtool \
      share/kvedit/KVMENU.HLP share/kvedit/KVSHEET.DOC \
      share/khedit/KHMENU.HLP share/khedit/KHSHEET.DOC; do
      [[ -f $usr/$file ]] || fail "not installed: usr/$file"
    done
    for program in kvedit khedit kvsim kvtool; do
      [[ -x $usr/bin/$program ]] || fail "usr/bin/$program is not executable"
    done

    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    [[ -n $version ]] || fail "no project version in the build's cache"
    for program in kvedit khedit kvtool; do
      got=$("$usr/bin/$program" --version) || fail "$program --version failed"
      [[ $got == "$program $version" ]] || fail "$program --version printed '$got'"
    done
    "$usr/bin/kvsim" --help | head -1 | grep -q '^usage: kvsim' || fail "kvsim --help"

    for program in kvedit khedit kvsim kvtool; do
      page=""
      for candidate in "$usr/share/man/man1/$program.1.gz" "$usr/share/man/man1/$program.1"; do
        [[ -f $candidate ]] && page=$candidate && break
      done
      [[ -n $page ]] || fail "no man page $program(1) in usr/share/man/man1"
      if [[ $page == *.gz ]]; then zcat "$page" >"$scratch/$program.1"; else cp "$page" "$scratch/$program.1"; fi
      if command -v groff >/dev/null 2>&1; then
        warnings=$(groff -man -ww -z "$scratch/$program.1" 2>&1)
        [[ -z $warnings ]] || fail "$program(1) renders with warnings: $warnings"
      fi
      text=$(sed 's/\\-/-/g' "$scratch/$program.1")
      while read -r option; do
        grep -q -- "$option" <<<"$text" || fail "$program(1) does not name $option"
      done < <(options_of "$usr/bin/$program")
    done
    echo "PASSED"
    ;;

  help)
    install_tree
    mark="THE INSTALLED HELP FILE"
    # program, its help file, the key that makes an image, the help's title.
    while read -r program file create title; do
      title=${title//_/ }
      printf ' %s\r\n' "$mark" | cat - "$usr/share/$program/$file" >"$scratch/$file" &&
        mv "$scratch/$file" "$usr/share/$program/$file" || fail "cannot mark $file"
      work=$(e2e_workdir)
      e2e_start "$work" "$usr/bin/$program"
      e2e_wait_for "Press Any Key To Continue"
      e2e_send Space
      e2e_wait_for "PROGRAMMER"
      e2e_send "$create"
      [[ $program == kvedit ]] && e2e_kvedit_configure
      e2e_wait_for "SYSTEM MENU"
      e2e_send H
      e2e_wait_for "$title"
      e2e_wait_for "$mark"
      e2e_send N
      e2e_wait_for "SYSTEM MENU"
      e2e_send Up
      e2e_send N
      e2e_wait_for "(Y/N)"
      e2e_send Y
      e2e_expect_exit 0
      e2e_stop
    done <<'LIST'
kvedit KVMENU.HLP 2 Press__N__to_return_to_SYSTEM_MENU
khedit KHMENU.HLP 2 Press__N__to_return_to_System_Menu
LIST
    e2e_pass
    ;;

  deb)
    [[ -n $cpack && -x $cpack ]] || { echo "SKIPPED: no cpack" >&2; exit 77; }
    command -v dpkg-deb >/dev/null 2>&1 || { echo "SKIPPED: no dpkg-deb" >&2; exit 77; }
    "$cpack" -G DEB -B "$scratch/package" --config "$build/CPackConfig.cmake" \
      >"$scratch/cpack.log" 2>&1 || fail "cpack failed: $(cat "$scratch/cpack.log")"
    debs=("$scratch"/package/*.deb)
    [[ -f ${debs[0]} ]] || fail "cpack made no .deb: $(cat "$scratch/cpack.log")"
    deb=${debs[0]}
    contents=$(dpkg-deb -c "$deb")
    for file in usr/bin/kvedit usr/bin/khedit usr/bin/kvsim usr/bin/kvtool usr/share/kvedit/KVMENU.HLP \
      usr/share/khedit/KHMENU.HLP usr/share/man/man1/kvedit.1; do
      grep -q -- "\./$file" <<<"$contents" || fail "the package lacks $file"
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libc6 libstdc++6 libncursesw6; do
      grep -q "\b$library\b" <<<"$depends" || fail "Depends: '$depends' lacks $library"
    done
    echo "PASSED: $(basename "$deb"), Depends: $depends"
    ;;

  *)
    fail "unknown mode $mode"
    ;;
esac
