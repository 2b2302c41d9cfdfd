#!/usr/bin/env bash
# Plays one whole cycle of screens in the real window under Xvfb with the
# keyboard alone: title -> stage select, one board to the right and back ->
# stage 0, paused and resumed, Right held to the goal -> result -> title ->
# Escape quits with exit code 0, started with --no-save: nothing is written.
# Judged from the log lines and screenshots, kept in the output folder.
#   keyboard_cycle.sh <puddlestep executable> <output folder>
set -euo pipefail

game=$1
out=$2
mkdir -p "$out"
xvfb_screen=1280x720 # the play, not the window's size (see lib.sh)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
run_in_xvfb "$@"
rm -f "$out"/[1-8]-*.png "$out"/{title,title-again}.png "$out"/keys.log

# Presses `key` until `count` lines matching `pattern` have come since.
key_until() { act_until "$2" "$3" "pressing $1" xdotool key "$1"; }

# Pixels that differ between two screenshots.
pixels_differing() { compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 || true; }

game_args=(--no-save)
start_game keys
wait_for_picture title
shot 1-title

# Return takes the first tap's way: the stage select builds its 31 boards.
key_until Return 'getStageItem' 31
wait_still 180
window_shot 2-select

# Right turns the wheel to board 1; Left brings board 0 back (the preview's
# rain drops differ by a few thousand pixels). Each picture is taken once
# the wheel has moved and come to rest.
xdotool key Right
wait_still 180 2-select
window_shot 3-select-right
xdotool key Left
wait_still 180 3-select-right
window_shot 4-select-back
[ "$(pixels_differing 2-select 3-select-right)" -gt 10000 ] || fail "Right did not turn the wheel"
[ "$(pixels_differing 2-select 4-select-back)" -lt 8000 ] || fail "Left did not bring board 0 back ($(pixels_differing 2-select 4-select-back) pixels differ)"

# Return starts the selected stage; the gauge logs from the fade in, which
# drops keys (key_until presses again).
key_until Return "$GAUGE" 1

# P pauses: the gauge stops logging from the pause on, the overlay shows;
# Return goes on.
key_until p 'GameLayer: paused' 1
paused_at=$(grep -n -m 1 '^GameLayer: paused$' "$log" | cut -d: -f1)
window_shot 5-pause
sleep 1 # the time the play must stand still
[ "$(lines_since "$paused_at" "$GAUGE")" -eq 0 ] || fail "the play went on while paused"
key_until Return 'GameLayer: resumed' 1
wait_for_log "$GAUGE" "$(grep -n -m 1 '^GameLayer: resumed$' "$log" | cut -d: -f1)" 1 60

# Right held walks to the goal.
mark=$(log_lines)
for _ in $(seq 15); do
  xdotool keydown Right
  sleep 0.5
  if tail -n +"$mark" "$log" | grep -q 'migi'; then break; fi
  xdotool keyup Right
done
wait_for_log 'G--------O---------A--------L' "$mark" 1 180
xdotool keyup Right
echo "e2e: stage ended at the goal"
# Every line and the whole frame of umbrellas shown, the result holds still.
wait_still 180
shot 6-result

# Return (once every line shows) fades back to a new title; the fade is
# over when the title looks as it did at the start.
key_until Return '^-960,2880$' 2
wait_for_shot title-again 120 "title as at the start" looks_like title
shot 7-title-again

# Escape on the title ends the program with 0 (pressed again should the
# last of the fade have dropped it).
quits_on_escape() {
  xdotool key Escape
  local deadline=$((SECONDS + 5))
  while [ $SECONDS -lt $deadline ]; do
    alive || return 0
    sleep 0.2
  done
  return 1
}
wait_until 120 "exit after Escape on the title" quits_on_escape
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit code $status after Escape"
if grep -q 'Sanitizer\|runtime error:' "$log"; then fail "sanitizer report in $log"; fi
[ ! -e "$XDG_DATA_HOME/puddlestep" ] || fail "--no-save wrote $(ls -A "$XDG_DATA_HOME/puddlestep")"
echo "e2e: keyboard cycle passed, nothing kept; screenshots in $out"
