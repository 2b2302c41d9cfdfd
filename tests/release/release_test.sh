#!/usr/bin/env bash
# The release command on a clean clone of the commit: it refuses the clone
# once a file is changed, then writes every release file, their checksums
# pass, lintian has nothing to say about the package, the source archive
# unpacked elsewhere builds with the README's play command, and the package
# installs, plays, checks and purges on a fresh Debian (fresh_root.sh).
#   tests/release/release_test.sh [output folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
out=$(realpath -m "${1:-$repo/build/release-test}")
rm -rf "$out"
mkdir -p "$out"

fail() {
  echo "release_test: $*" >&2
  exit 1
}
# timed WHAT COMMAND...: runs the command and prints its time on the
# script's own output (fd 3), whatever the command's output is sent to.
exec 3>&1
timed() {
  local what=$1 started=$SECONDS status=0
  shift
  "$@" || status=$?
  echo "release_test: $what: $((SECONDS - started)) s" >&3
  return "$status"
}

# The same folder every run: the Debian package's build flags name it, and
# the compiler cache finds what the last run compiled only under the same
# name.
work=$out/work
mkdir -p "$work"
source_build=""
# A build still running beside (stopped from outside) ends before its folder goes.
trap '[ -z "$source_build" ] || wait "$source_build" 2>/dev/null; rm -rf "$work"' EXIT
clone=$work/clone
git clone -q --no-local "$repo" "$clone"
version=$(sed -n 's/^project(Puddlestep VERSION \([0-9][0-9.]*\) .*/\1/p' "$clone/CMakeLists.txt")

# A changed file is refused before anything is built.
echo "# changed" >>"$clone/README.md"
if "$clone/tools/release.sh" >"$out/refused.log" 2>&1; then fail "a work tree with changes was released"; fi
grep -q "uncommitted changes" "$out/refused.log" || fail "the refusal does not say why: $(cat "$out/refused.log")"
git -C "$clone" checkout -q README.md

timed "tools/release.sh" "$clone/tools/release.sh" 2>"$out/release.log" ||
  { tail -n 30 "$out/release.log" >&2; fail "tools/release.sh failed"; }
dist=$clone/build/dist
deb=puddlestep_${version}_amd64.deb
expected=$(printf '%s\n' "$deb" "Puddlestep-$version-win64.zip" "puddlestep-$version.tar.gz" SHA256SUMS | sort)
found=$(cd "$dist" && find . -mindepth 1 -printf '%P\n' | sort)
[ "$found" = "$expected" ] || fail "build/dist holds: $found"
(cd "$dist" && sha256sum -c SHA256SUMS) || fail "the checksums do not pass"
cp -r "$dist" "$out/dist"

# --- the package ------------------------------------------------------------------------
# Its findings go to standard output; the other gets its remarks on how it
# runs (as root, say).
lintian --fail-on error,warning --info "$dist/$deb" >"$out/lintian.log" 2>"$out/lintian.err" ||
  { cat "$out/lintian.log" "$out/lintian.err" >&2; fail "lintian found errors or warnings"; }
echo "release_test: lintian: $(if [ -s "$out/lintian.log" ]; then cat "$out/lintian.log"; else echo "nothing"; fi)"
echo "release_test: $deb: $(du -k "$dist/$deb" | cut -f1) KB, installed $(dpkg-deb -f "$dist/$deb" Installed-Size) KB"
echo "release_test: depends: $(dpkg-deb -f "$dist/$deb" Depends)"

# --- the source archive on its own ---------------------------------------------------
elsewhere="$work/else where"
mkdir -p "$elsewhere"
tar -C "$elsewhere" -xzf "$dist/puddlestep-$version.tar.gz"
[ ! -e "$elsewhere/puddlestep-$version/.git" ] || fail "the source archive holds .git"
build_source() {
  cd "$elsewhere/puddlestep-$version" &&
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DPUDDLESTEP_TESTS=OFF -DPUDDLESTEP_BENCH=OFF \
      >"$out/source-build.log" 2>&1 &&
    cmake --build build/release -j2 >>"$out/source-build.log" 2>&1 &&
    [ "$(build/release/bin/puddlestep --version)" = "puddlestep $version" ]
}
# The fresh root below mostly waits on apt: the build goes on beside it.
timed "the source archive built with the play command" build_source &
source_build=$!

# --- on a fresh Debian ----------------------------------------------------------------------
fresh_status=0
timed "fresh root" "$here/fresh_root.sh" "$dist/$deb" "$out/fresh-root" || fresh_status=$?
wait "$source_build" || { tail -n 30 "$out/source-build.log" >&2; fail "the source archive does not build"; }
[ "$fresh_status" -eq 0 ] || fail "the package on a fresh Debian failed"
echo "release_test: passed"
