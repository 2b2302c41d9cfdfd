#!/usr/bin/env bash
# Shows whether the look changed between a baseline revision and the working
# tree: builds look_frames (and its two companions) against both, renders the
# same fixed frames with each, and compares them pixel by pixel.
#
#   bench/look/compare.sh BASE_REV [BUILD_DIR]
#
# BASE_REV: any revision git knows (HEAD~0 compares the working tree with
# the last commit). BUILD_DIR: the working tree's optimised build (default
# build/bench; configured here when it is not yet). The baseline is checked
# out as a temporary git worktree in build/look/base-src with this bench/look
# (and the test folder's reference filter) copied in, and built optimised in
# build/look/base-build, with ccache when there is one.
#
# Writes under build/look/: base/ and work/ (the frames), diff/ (differences
# eight times amplified), marked/ (the working tree's frame with differing
# pixels in red, ImageMagick's compare), side/ (base | work | difference,
# ImageMagick's montage), shimmer-base.txt and shimmer-work.txt. The last
# lines are the figures, as "name: value unit (target …)". Exit status 1
# when a frame is over the budget (see README.md, Performance).
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BASE_REV [BUILD_DIR]" >&2
  exit 2
fi
root=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
cd "$root"
base_rev=$(git rev-parse --verify "$1^{commit}")
build=${2:-build/bench}
out=build/look
base_src=$out/base-src
base_build=$out/base-build
targets=(look_frames frame_diff walk_shimmer)
jobs=${LOOK_JOBS:-2}

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

configure_and_build() { # source folder, build folder
  if [ ! -f "$2/CMakeCache.txt" ]; then
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPUDDLESTEP_TESTS=OFF -DPUDDLESTEP_BENCH=ON \
      "${launcher[@]}" >/dev/null
  else
    cmake "$2" >/dev/null
  fi
  cmake --build "$2" -j"$jobs" --target "${targets[@]}" >"$2/look-build.log" 2>&1 || {
    tail -30 "$2/look-build.log" >&2
    echo "compare.sh: the build in $2 failed (log: $2/look-build.log)" >&2
    exit 1
  }
}

# --- the baseline: a fresh worktree of BASE_REV with the look programs in it
mkdir -p "$out"
if git worktree list --porcelain | grep -qx "worktree $root/$base_src"; then
  git worktree remove --force "$base_src"
fi
rm -rf "$base_src"
git worktree add --detach --quiet "$base_src" "$base_rev"
trap 'git -C "$root" worktree remove --force "$base_src" 2>/dev/null || true' EXIT
rm -rf "$base_src/bench/look"
cp -r bench/look "$base_src/bench/look"
cp tests/support/AreaFilter.h "$base_src/tests/support/AreaFilter.h"
grep -qx 'add_subdirectory(look)' "$base_src/bench/CMakeLists.txt" ||
  echo 'add_subdirectory(look)' >>"$base_src/bench/CMakeLists.txt"

echo "Building the look programs at $(git log -1 --format='%h %s' "$base_rev") ..."
configure_and_build "$base_src" "$base_build"
echo "Building them in the working tree ($build) ..."
configure_and_build . "$build"

# --- rendering
rm -rf "$out/base" "$out/work" "$out/diff" "$out/marked" "$out/side"
"$base_build/bin/look_frames" "$out/base" >/dev/null
"$build/bin/look_frames" "$out/work" >/dev/null
"$base_build/bin/walk_shimmer" >"$out/shimmer-base.txt"
"$build/bin/walk_shimmer" >"$out/shimmer-work.txt"

# --- pictures for a person to look at
for frame in "$out"/base/*/*.png; do
  name=${frame#"$out"/base/}
  size=${name%%/*}
  mkdir -p "$out/marked/$size" "$out/side/$size" "$out/diff/$size"
  # compare exits 1 when the pictures differ: that is what it is here for.
  compare -fuzz 3% "$out/work/$name" "$frame" "$out/marked/$name" 2>/dev/null || true
done

status=0
"$build/bin/frame_diff" "$out/base" "$out/work" "$out/diff" >"$out/figures.txt" || status=$?
for frame in "$out"/base/*/*.png; do
  name=${frame#"$out"/base/}
  montage -label base "$frame" -label work "$out/work/$name" -label 'difference x8' "$out/diff/$name" \
    -tile 3x1 -geometry +4+4 -background '#333' -fill white -depth 8 "$out/side/$name"
done

grep -v '^look ' "$out/figures.txt"
echo
echo "Frames: $out/base, $out/work; differences: $out/diff, $out/marked; side by side: $out/side"
echo "Walking figure, baseline:"
sed -n 's/^walk /  walk /p' "$out/shimmer-base.txt"
echo "Walking figure, working tree:"
grep '^walk ' "$out/shimmer-work.txt"
grep '^look ' "$out/figures.txt"
exit "$status"
