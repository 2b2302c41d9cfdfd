#!/usr/bin/env bash
# The program's arguments. --help prints the usage and exits 0; an argument it
# does not know prints the usage to standard error and exits 2 before any
# window opens. The program gets no display, no sound and 20 seconds: a game
# that started anyway is stopped and named.
#   command_line.sh <puddlestep executable> <output folder>
set -euo pipefail

game=$1
out=$2
mkdir -p "$out"

fail() {
  echo "command_line: $*" >&2
  exit 1
}

# Runs the game without a display; sets status, and keeps its output in
# $out/run.out and $out/run.err.
run() {
  status=0
  timeout -s KILL 20 env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy "$game" "$@" \
    >"$out/run.out" 2>"$out/run.err" </dev/null || status=$?
  [ "$status" -ne 137 ] || fail "'$*' started the game"
}

for help in "--help" "-h" "--quiet --help"; do
  # shellcheck disable=SC2086
  run $help
  [ "$status" -eq 0 ] || fail "'$help' exited with $status"
  grep -q '^Usage: puddlestep \[--quiet\]$' "$out/run.out" || fail "'$help' printed no usage"
  [ ! -s "$out/run.err" ] || fail "'$help' wrote to standard error: $(cat "$out/run.err")"
done

# Each case: the arguments, then the one that is refused.
while IFS='|' read -r arguments refused; do
  # shellcheck disable=SC2086
  run $arguments
  [ "$status" -eq 2 ] || fail "'$arguments' exited with $status, not 2"
  grep -qF "unknown argument \"$refused\"" "$out/run.err" || fail "'$arguments' did not name \"$refused\""
  grep -q '^Usage: puddlestep' "$out/run.err" || fail "'$arguments' printed no usage to standard error"
  [ ! -s "$out/run.out" ] || fail "'$arguments' wrote to standard output"
done <<'CASES'
--bogus|--bogus
-q|-q
--quiet=yes|--quiet=yes
--QUIET|--QUIET
--quiet stage.txt|stage.txt
--bogus --help|--bogus
CASES

run ""
[ "$status" -eq 2 ] || fail "an empty argument exited with $status, not 2"

echo "command_line: arguments handled"
