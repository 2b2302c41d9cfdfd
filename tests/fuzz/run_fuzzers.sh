#!/usr/bin/env bash
# Runs every fuzz target of a PUDDLESTEP_FUZZ build for the given seconds
# each, starting from its seed corpus in corpus/<target>/, as many at once as
# the machine has cores (a target is one process on one core: side by side,
# each still runs its full time at full speed). New corpus entries go to a
# temporary folder that is removed afterwards; the repository is never
# written. Fails when any target finds a crash; the input that caused it is
# kept in <build dir>/fuzz-artifacts/.
#   tests/fuzz/run_fuzzers.sh <build dir> <seconds per target> [targets at once]
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 <build dir> <seconds per target> [targets at once]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
at_once=${3:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/puddlestep-corpus-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# fuzz TARGET: one target's run; its summary or its failure is printed in
# one piece once it ends, so the lines of targets running at once do not mix.
fuzz() {
  local target=$1 binary="$build/bin/$1" status=0 summary
  if [ ! -x "$binary" ]; then
    echo "run_fuzzers: $binary is missing (configure with -DPUDDLESTEP_FUZZ=ON and build)" >&2
    return 1
  fi
  mkdir -p "$scratch/$target"
  # The first corpus folder receives the new entries; the seeds are only read.
  "$binary" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" "$scratch/$target" "$here/corpus/$target" \
    >"$scratch/$target.log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    summary=$(grep -E '^(#[0-9]+.*DONE|Done|stat::number_of_executed_units|stat::average_exec_per_sec)' \
      "$scratch/$target.log" || true)
  else
    summary="$(tail -n 60 "$scratch/$target.log")
run_fuzzers: $target failed; the input is in $artifacts"
  fi
  printf '== %s: %s s\n%s\n' "$target" "$seconds" "$summary"
  return "$status"
}

targets=()
for source in "$here"/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
declare -A running=() # pid -> target
failed=()
# reap: waits for one running target and notes it if it failed.
reap() {
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  if [ "$status" -ne 0 ]; then failed+=("${running[$pid]}"); fi
  unset "running[$pid]"
}
for target in "${targets[@]}"; do
  while [ ${#running[@]} -ge "$at_once" ]; do reap; done
  fuzz "$target" &
  running[$!]=$target
done
while [ ${#running[@]} -gt 0 ]; do reap; done
ran=${#targets[@]}

if [ ${#failed[@]} -ne 0 ]; then
  echo "run_fuzzers: ${#failed[@]} of $ran targets failed: ${failed[*]}" >&2
  exit 1
fi
echo "run_fuzzers: all $ran targets ran ${seconds} s without a crash"
