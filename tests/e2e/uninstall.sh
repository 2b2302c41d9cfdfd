#!/usr/bin/env bash
# The uninstall that `cmake --install` puts beside the program takes away
# exactly what the install added: every file, and the folders the install
# created, leaving folders that were there before and anything of the
# user's. The prefix's path holds a space and a Japanese folder name; the
# uninstall runs from another folder, with the build folder out of its
# sight (the installed tree is moved elsewhere first in one case).
#   uninstall.sh <cmake> <build folder> <output folder>
set -euo pipefail

cmake=$1
build=$2
out=$3
mkdir -p "$out"

fail() {
  echo "uninstall: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Everything under a folder, one path a line.
tree() { (cd "$1" && find . | LC_ALL=C sort); }

# Each case: its name, then what lies under the prefix before the install
# ("-": the prefix does not exist yet; otherwise files to create, the last
# path part a file of the user's).
while IFS='|' read -r name before; do
  root="$work/$name"
  mkdir -p "$root"
  # The prefix's own folder is the install's to make (and the uninstall's
  # to take away); the one it lies in is the user's.
  mkdir -p "$root/with space"
  prefix="$root/with space/雨の日"
  if [ "$before" != "-" ]; then
    for file in $before; do
      mkdir -p "$(dirname "$prefix/$file")"
      echo mine >"$prefix/$file"
    done
  fi
  tree "$root" >"$out/$name.before"

  "$cmake" --install "$build" --prefix "$prefix" >"$out/$name.install.log" || fail "$name: cmake --install failed"
  [ -x "$prefix/bin/puddlestep-uninstall" ] || fail "$name: the uninstall is not installed"
  [ -f "$prefix/share/puddlestep/resources/title.png" ] || fail "$name: the resources are not installed"

  installed="$prefix"
  if [ "$name" = moved ]; then
    # The list holds paths inside the prefix: a moved tree uninstalls where it is.
    installed="$root/elsewhere/新しい フォルダ"
    mkdir -p "$(dirname "$installed")"
    mv "$prefix" "$installed"
  fi
  (cd "$work" && env -u PWD "$installed/bin/puddlestep-uninstall") >"$out/$name.uninstall.log" 2>&1 ||
    fail "$name: the uninstall failed: $(cat "$out/$name.uninstall.log")"
  if [ "$name" = moved ]; then rmdir "$root/elsewhere"; fi
  tree "$root" >"$out/$name.after"
  diff "$out/$name.before" "$out/$name.after" >"$out/$name.diff" ||
    fail "$name: not as before the install: $(cat "$out/$name.diff")"
  echo "uninstall: $name: nothing left"
done <<'CASES'
fresh|-
moved|-
shared|share/applications/mine.desktop share/icons/hicolor/48x48/apps/other.png bin/tool
CASES

# A second install over the first takes as many folders away as one install.
mkdir -p "$work/twice"
prefix="$work/twice/プレフィックス"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
"$prefix/bin/puddlestep-uninstall" >/dev/null
[ -z "$(ls -A "$work/twice")" ] || fail "twice: left $(cd "$work/twice" && find . | head)"
echo "uninstall: twice: nothing left"
