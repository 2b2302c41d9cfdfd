#!/usr/bin/env bash
# Whole-program measurement of the stage tool's heaviest command: every
# stage, straight walk and 20 bot plays each (`puddlestep-stage solve`),
# the real play scene stepped without drawing. Prints the wall-clock and CPU
# seconds of `runs` runs (default 3) and their medians.
#   solve_all_stages.sh <build folder> [runs]
set -euo pipefail

tool="$1/bin/puddlestep-stage"
runs=${2:-3}
[ -x "$tool" ] || { echo "solve_all_stages: no $tool" >&2; exit 2; }

walls=()
cpus=()
for run in $(seq "$runs"); do
  times=$( { /usr/bin/time -f '%e %U %S' "$tool" solve >/dev/null; } 2>&1 | tail -1)
  read -r wall user sys <<<"$times"
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", u + s }')
  echo "run $run: ${wall} s wall, ${cpu} s CPU"
  walls+=("$wall")
  cpus+=("$cpu")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "median: $(median "${walls[@]}") s wall, $(median "${cpus[@]}") s CPU (31 stages x 20 seeds)"
