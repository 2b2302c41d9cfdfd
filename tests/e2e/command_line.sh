#!/usr/bin/env bash
# The program's arguments. --help prints the usage and the controls and exits
# 0; an argument it does not know prints the usage to standard error and
# exits 2 before any window opens. The program gets no display, no sound and
# 20 seconds: a game that started anyway is stopped and named. Without a
# display (and no SDL_VIDEODRIVER) it says so in one line and exits 1 within
# 5 seconds (more the time printing the usage takes, on a busy machine).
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
# The help names every way to play, with its keys and buttons.
for way in "mouse" "touch" "keyboard" "gamepad" "Escape or P: pause" "F11" "--version" "--lang=ja|en" \
  "L: Japanese/English" "--data-dir DIR" "--no-save" "--no-autopause"; do
  grep -qF -- "$way" "$out/run.out" || fail "the help does not name '$way'"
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
--data-dir|--data-dir
--no-save --autopause|--autopause
CASES

run ""
[ "$status" -eq 2 ] || fail "an empty argument exited with $status, not 2"

# A language the game does not speak is refused with the usage, as any typing error.
for language in xx "" EN ja_JP; do
  run "--lang=$language"
  [ "$status" -eq 2 ] || fail "'--lang=$language' exited with $status, not 2"
  grep -qF "unknown language \"$language\"" "$out/run.err" || fail "'--lang=$language' did not name the language"
  grep -q '^Usage: puddlestep' "$out/run.err" || fail "'--lang=$language' printed no usage to standard error"
done

echo "command_line: arguments handled"

# --- no display ----------------------------------------------------------------
NO_DISPLAY="Puddlestep needs a graphical desktop (X11 or Wayland): no display found"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
# A login without a desktop (a text console, ssh) has a runtime folder with
# no display server in it; without any runtime folder the Wayland client
# library, asked by SDL, writes a line of its own first.
seconds_since() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }'; }
for runtime_folder in "$runtime" ""; do
  # Five seconds beyond what merely starting the program and printing the
  # usage takes right now: the sanitizer build on a busy machine takes
  # seconds for that alone.
  started=$(date +%s.%N)
  run --help
  limit=$(awk -v h="$(seconds_since "$started")" 'BEGIN { printf "%.2f", 5 + 2 * h }')
  status=0
  started=$(date +%s.%N)
  timeout -s KILL 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR \
    ${runtime_folder:+XDG_RUNTIME_DIR="$runtime_folder"} SDL_AUDIODRIVER=dummy "$game" \
    >"$out/run.out" 2>"$out/run.err" </dev/null || status=$?
  seconds=$(seconds_since "$started")
  what="without a display${runtime_folder:+, with a runtime folder}"
  [ "$status" -ne 137 ] || fail "$what the game started (still running after 20 s)"
  [ "$status" -eq 1 ] || fail "$what the exit code was $status, not 1"
  awk -v s="$seconds" -v l="$limit" 'BEGIN { exit !(s < l) }' || fail "$what it took ${seconds}s to exit (at most $limit)"
  [ ! -s "$out/run.out" ] || fail "$what it wrote to standard output"
  [ "$(grep -cxF "$NO_DISPLAY" "$out/run.err")" -eq 1 ] || fail "$what it did not say so once: $(cat "$out/run.err")"
  if [ -n "$runtime_folder" ]; then
    [ "$(wc -l <"$out/run.err")" -eq 1 ] || fail "$what more than the one line: $(cat "$out/run.err")"
  elif grep -vxF "$NO_DISPLAY" "$out/run.err" | grep -qv 'XDG_RUNTIME_DIR'; then
    fail "$what more than the Wayland library's line and ours: $(cat "$out/run.err")"
  fi
  echo "command_line: $what: exit code 1 after ${seconds}s, standard error: $(paste -sd '|' "$out/run.err")"
done
