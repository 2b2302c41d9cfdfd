#!/usr/bin/env bash
# One version: the programs print the project's version, and the release
# notes, the AppStream file and the Debian changelog begin with that
# version, on the same day.
#   version.sh <version> <puddlestep> <puddlestep-stage> <source folder>
set -euo pipefail

version=$1
game=$2
stage_tool=$3
source=$4

fail() {
  echo "version: $*" >&2
  exit 1
}

[ "$("$game" --version)" = "puddlestep $version" ] || fail "puddlestep --version: $("$game" --version)"
[ "$("$stage_tool" --version)" = "puddlestep-stage $version" ] ||
  fail "puddlestep-stage --version: $("$stage_tool" --version)"

metainfo=$source/proj.linux/io.github.puddlestep.puddlestep.metainfo.xml
release=$(grep -m1 -o '<release version="[^"]*" date="[^"]*"' "$metainfo")
[[ $release =~ version=\"([^\"]*)\"\ date=\"([^\"]*)\" ]] || fail "no release in $metainfo"
[ "${BASH_REMATCH[1]}" = "$version" ] || fail "the AppStream file's latest release is ${BASH_REMATCH[1]}"
date=${BASH_REMATCH[2]}

news=$(grep -m1 '^## ' "$source/NEWS.md")
[ "$news" = "## $version — $date" ] || fail "NEWS.md begins with '$news', not '## $version — $date'"

changelog=$(head -n 1 "$source/debian/changelog")
[[ $changelog == "puddlestep ($version) "* ]] || fail "debian/changelog begins with '$changelog'"
[ "$(date -u -d "$(sed -n 's/^ -- .*>  //p' "$source/debian/changelog" | head -n 1)" +%F)" = "$date" ] ||
  fail "debian/changelog's first entry is not of $date"
echo "version: $version of $date everywhere"
