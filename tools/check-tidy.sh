#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy over the game and engine sources, using the
# compile commands of a configured build folder (default build/test). Any
# finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/test}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-tidy: no $build/compile_commands.json; configure that build first" >&2
  exit 2
fi

mapfile -t files < <(git ls-files 'engine/src/*.cpp' 'base/*.cpp' 'app/*.cpp' 'gameplay/*.cpp' 'characters/*.cpp' \
  'world/*.cpp' 'weather/*.cpp' 'frontend/*.cpp' 'proj.linux/*.cpp' 'tools/stage/*.cpp')

# The create pattern hides the engine's argument-less virtual init behind an
# init(arguments) on purpose (see CMakeLists.txt); clang's warning about it is
# off here as it is in the clang build. The compile commands are GCC's, whose
# warning options clang does not all know.
log="$build/clang-tidy.log"
status=0
printf '%s\n' "${files[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet --extra-arg=-Wno-overloaded-virtual \
    --extra-arg=-Wno-unknown-warning-option >"$log" 2>&1 ||
  status=$?
if [ "$status" -ne 0 ] || grep -qE '(warning|error):' "$log"; then
  grep -E -A3 '(warning|error):' "$log" >&2 || cat "$log" >&2
  echo "check-tidy: findings above (full output in $log)" >&2
  exit 1
fi
echo "check-tidy: ${#files[@]} files clean"
