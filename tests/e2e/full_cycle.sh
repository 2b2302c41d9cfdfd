#!/usr/bin/env bash
# Plays one whole cycle of screens in the real window under Xvfb with the
# mouse: title -> stage select -> stage 0 held to the right until the goal ->
# result -> title. Each screen is recognised from the program's log lines and
# kept as a screenshot in the output folder.
#   full_cycle.sh <puddlestep executable> <output folder>
set -euo pipefail

game=$1
out=$2
mkdir -p "$out"
xvfb_screen=1280x720 # the play, not the window's size (see lib.sh)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
run_in_xvfb "$@"
rm -f "$out"/[1-5]-*.png "$out"/{title,select,title-again}.png "$out"/game.log

start_game game
wait_for_picture title
shot 1-title

# Tap: a 2-second fade to the stage select, which builds its 31 boards.
to_select
shot 2-select
window_shot select

# A short tap on the board under the marker starts that stage; its fade in
# is over when the picture holds but for the rain.
to_play
wait_still 180 select "$PLAY_FUZZ"
shot 3-play-start

# Hold the right half until the goal (or running dry) ends the stage.
mark=$(log_lines)
press_right
deadline=$((SECONDS + 180))
result=""
while [ $SECONDS -lt $deadline ]; do
  if tail -n +"$mark" "$log" | grep -q 'G--------O---------A--------L'; then result=goal; break; fi
  # The gauge logs its ratio every frame; a negative one means running dry.
  if tail -n +"$mark" "$log" | grep -q '^-0\.0*[0-9]*$'; then result=dry; break; fi
  sleep 0.2
done
xdotool mouseup 1
[ -n "$result" ] || fail "the stage did not end while walking right"
echo "e2e: stage ended: $result"
# The result shows its lines and its frame of umbrellas one by one, then
# holds still.
wait_still 180
shot 4-result

# After the last line a tap fades back to a new title (rain centred again);
# the fade is over when the title looks as it did at the start.
tap_until 960 540 '^-960,2880$' 2
wait_for_shot title-again 120 "title as at the start" looks_like title
shot 5-title-again

# Closing the window quits cleanly.
close_game
# The play is kept for the next start: stage 0, tried once, cleared when the
# player reached the door.
# The game keeps it in the user's data folder: on Linux the XDG one, which
# lib.sh points at a scratch folder; under Wine the caller names the prefix's
# AppData folder in PUDDLESTEP_RECORD_FOLDER.
record="${PUDDLESTEP_RECORD_FOLDER:-$XDG_DATA_HOME/puddlestep}/record.txt"
[ -f "$record" ] || fail "no record kept in $record"
cleared=0
[ "$result" = goal ] && ! grep -q '^-0\.0*[0-9]*$' "$log" && cleared=1
grep -q "^stage 0 cleared $cleared best [0-9]* tries 1$" "$record" || fail "the record does not hold the play: $(cat "$record")"
echo "e2e: kept: $(grep '^stage' "$record")"
echo "e2e: full cycle passed; screenshots in $out"
