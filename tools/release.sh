#!/usr/bin/env bash
# Writes the release files of the version in CMakeLists.txt to build/dist/:
#   puddlestep_<version>_amd64.deb   the Debian package, built with Debian's
#                                    own tools (dpkg-buildpackage, debian/)
#   Puddlestep-<version>-win64.zip   the Windows game (tools/build-windows.sh)
#   puddlestep-<version>.tar.gz      the source archive, from git
#   SHA256SUMS                       the checksums of the three
# The browser folder's zip is added once the browser build exists.
# Every file is built from the committed sources (the source archive
# unpacked), so a work tree with uncommitted changes is refused.
#   tools/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."

say() { echo "release: $*" >&2; }

if [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
  say "the work tree has uncommitted changes; commit or stash them first:"
  git status --short >&2
  exit 1
fi
version=$(sed -n 's/^project(Puddlestep VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { say "no version in CMakeLists.txt"; exit 1; }

tools/setup-debian.sh --release

dist=$PWD/build/dist
work=$PWD/build/release-work
rm -rf "$dist" "$work"
mkdir -p "$dist" "$work"
started=$SECONDS

# --- the source archive --------------------------------------------------------
source_archive=$dist/puddlestep-$version.tar.gz
git archive --format=tar.gz --prefix="puddlestep-$version/" -o "$source_archive" HEAD
tar -C "$work" -xzf "$source_archive"
src=$work/puddlestep-$version
say "source archive from $(git rev-parse --short HEAD)"

launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(env CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$src"); fi

# --- the Debian package -----------------------------------------------------------
say "building the Debian package"
# A job per processor; Debian's helpers build one file at a time unless told.
(cd "$src" && "${launcher[@]}" dpkg-buildpackage -b -us -uc --jobs-try="$(nproc)" >"$work/deb.log" 2>&1) ||
  { tail -n 40 "$work/deb.log" >&2; exit 1; }
deb=puddlestep_${version}_amd64.deb
cp "$work/$deb" "$dist/"

# --- the Windows zip ----------------------------------------------------------------
say "building the Windows zip"
"$src/tools/build-windows.sh"
cp "$src/build/windows/Puddlestep-win64.zip" "$dist/Puddlestep-$version-win64.zip"

# --- checksums ------------------------------------------------------------------------
(cd "$dist" && sha256sum "$deb" "Puddlestep-$version-win64.zip" "puddlestep-$version.tar.gz" >SHA256SUMS)
rm -rf "$work"
say "build/dist in $((SECONDS - started)) s:"
(cd "$dist" && ls -l) >&2
