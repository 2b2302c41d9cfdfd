#!/usr/bin/env bash
# Frame pacing and CPU use of the real program in a 1920x1080 window under
# Xvfb, screen by screen, and its CPU in play against a bare SDL loop that
# draws the same frame (frame_replay) in the same Xvfb.
#
#   measure.sh <puddlestep executable> [rounds, default 2] [output folder]
#
# present_shim (LD_PRELOAD) notes the time of every present and captures one
# play frame for the replay; both are looked for beside the executable (a
# build with PUDDLESTEP_BENCH on). Screens are recognised from the game's log
# as in tests/e2e/full_cycle.sh. Each screen is sampled for 10 s:
#   title   untouched;
#   play    stage 0, walking right and left in turn (0.85 s each way, about
#           the first shop's eaves, so the stage neither ends nor runs dry);
#           `rounds` samples, each followed by samples of the replay of five
#           play frames captured right after it, while the game is stopped
#           (SIGSTOP), so that they alternate: naive (every image blended and
#           filtered linearly, as the game drew before: the baseline) and as
#           captured (the game's own blending and sampling: the most a bare
#           loop gets from them);
#   select  the wheel dragged to the left over and over (one drag of 900
#           pixels in 0.9 s, then the next), through every board.
# Prints the table; the raw samples stay in the output folder.
#
# PACING_WINDOW=<w>x<h> measures at another window size (default 1920x1080),
# e.g. to tell the cost of filling the pixels from the loop's own timing.
set -euo pipefail

game=$(realpath "$1")
# Two: each round's walk runs through the rain for part of every turn, and
# at 60 frames a second a third round may use up the dryness.
rounds=${2:-2}
out=${3:-$(dirname "$game")/../pacing}
here=$(cd "$(dirname "$0")" && pwd)
bin=$(dirname "$game")
shim=$bin/libpresent_shim.so
replay=$bin/frame_replay
if [ ! -f "$shim" ] || [ ! -x "$replay" ]; then
  echo "measure: build present_shim and frame_replay (PUDDLESTEP_BENCH on)" >&2
  exit 2
fi

# The end-to-end tests' helpers drive the game: its own Xvfb, the screens
# recognised from the log, taps at design points. A tap is dropped while a
# fade runs, and fades last longer when frames are slow: tap up to 20 times.
e2e_name=measure
act_tries=20
# shellcheck source=../../tests/e2e/lib.sh
source "$here/../../tests/e2e/lib.sh"
run_in_xvfb "$game" "$rounds" "$out"

SECONDS_PER_SAMPLE=10
size=${PACING_WINDOW:-1920x1080}
window_w=${size%x*}
window_h=${size#*x}
mkdir -p "$out"
out=$(realpath "$out")
rm -rf "$out/capture" "$out"/*.log "$out/samples.jsonl"
mkdir -p "$out/capture"
results=$out/samples.jsonl
stats() { python3 "$here/pacing_stats.py" "$@"; }

export SDL_AUDIODRIVER=dummy
game_env=(LD_PRELOAD="$shim" PUDDLESTEP_PRESENT_LOG="$out/game-presents.log" PUDDLESTEP_FRAME_CAPTURE="$out/capture")
walker=""
stop_walker() { [ -z "$walker" ] || end_process "$walker"; }
at_exit stop_walker
start_game game
echo "measure: the window opened at ${WIDTH}x${HEIGHT}; sizing it to ${window_w}x${window_h}"
xdotool windowsize "$window" "$window_w" "$window_h" windowmove "$window" 0 0
wait_for_size "$window_w" "$window_h"

# --- title --------------------------------------------------------------------
wait_for_picture title
stats sample "$results" title "$pid" "$out/game-presents.log" $SECONDS_PER_SAMPLE

# --- play ---------------------------------------------------------------------
to_select
to_play # stage 0, the board under the marker
# Touches are dropped while the fade runs: press until the play layer answers.
press_right
xdotool mouseup 1

# Right and left in turn, 0.85 s each, turning back towards x 1250 (the
# middle of the first shop's eaves) as the camera's log line shows where the
# player is (the camera follows the player's x from 960 on; "%d,%d" is that
# x -/+ 1920). Ends at the next turn once the stop file exists.
start_walking() {
  rm -f "$out/stop-walking"
  (
    while [ ! -e "$out/stop-walking" ]; do
      at=$(camera)
      at=${at%%,*}
      if [ $((${at:--960} + 1920)) -gt 1250 ]; then x=480; else x=1440; fi
      read -r x y < <(to_window $x 540)
      xdotool mousemove --window "$window" "$x" "$y" mousedown 1 sleep 0.85 mouseup 1
    done
  ) &
  walker=$!
}
stop_walking() {
  touch "$out/stop-walking"
  wait "$walker" 2>/dev/null || true
  walker=""
}
goal_reached() { grep -q 'G--------O---------A--------L' "$log"; }
# Dryness below zero ends the stage too.
dried_out() { grep -q -E '^-[0-9]+\.[0-9]+$' "$log"; }

# Frames differ (rain, passers-by come and go): each replay draws the five
# frames captured at the end of the game's sample before it, in turn.
capture_frames() {
  local first=$1
  for frame in $(seq "$first" $((first + 4))); do
    kill -USR1 "$pid"
    for _ in $(seq 50); do
      [ -s "$out/capture/frame-$frame.txt" ] && break
      sleep 0.1
    done
    [ -s "$out/capture/frame-$frame.txt" ] || fail "frame $frame was not captured"
    sleep 0.3
  done
}

for round in $(seq "$rounds"); do
  start_walking
  sleep 1
  stats sample "$results" play "$pid" "$out/game-presents.log" $SECONDS_PER_SAMPLE
  first=$(((round - 1) * 5))
  capture_frames $first
  stop_walking
  goal_reached && fail "the stage ended while it was measured"
  dried_out && fail "the player dried out while measured (fewer rounds leave more dryness)"
  read -r _ driver capture_w capture_h < <(head -n 1 "$out/capture/frame-$first.txt")
  if [ "$capture_w" != "$window_w" ] || [ "$capture_h" != "$window_h" ]; then
    fail "the game drew ${capture_w}x${capture_h}, not $size"
  fi
  sleep 0.3
  kill -STOP "$pid"
  for variant in naive captured; do
    label="bare SDL replay of play frames"
    [ "$variant" = captured ] && label="bare SDL replay, as captured"
    LD_PRELOAD=$shim PUDDLESTEP_PRESENT_LOG=$out/replay-presents-$round-$variant.log \
      "$replay" "$out/capture" $((SECONDS_PER_SAMPLE + 3)) $variant $first >"$out/replay-$round-$variant.log" 2>&1 &
    replay_pid=$!
    sleep 1
    stats sample "$results" "$label" $replay_pid "$out/replay-presents-$round-$variant.log" $SECONDS_PER_SAMPLE
    wait $replay_pid || fail "the $variant replay failed: $(cat "$out/replay-$round-$variant.log")"
  done
  kill -CONT "$pid"
  sleep 1
  # The replay's window may have taken the focus away, which pauses the game.
  xdotool windowfocus "$window" 2>/dev/null || true
  sleep 0.5
done
head -n 2 "$out/replay-1-naive.log"

# To the goal, or, when the walks in the rain have left too little dryness
# for the way to the door, to a game over; then the result, the title and
# the stage select.
move_to 1440 540
for _ in $(seq 30); do
  xdotool mousedown 1
  sleep 1
  xdotool mouseup 1
  goal_reached && break
  dried_out && break
done
goal_reached || dried_out || fail "neither the goal nor a game over"
goal_reached || echo "measure: the player dried out on the way to the door"
wait_still 180 # the result, every line shown
tap_until 960 540 '^-960,2880$' 2

# --- stage select ---------------------------------------------------------------
to_select # taps until the fade back to the title is over
chain=()
for _ in $(seq 14); do
  read -r x y < <(to_window 1500 700)
  chain+=(mousemove --window "$window" "$x" "$y" mousedown 1)
  for step in $(seq 60); do
    read -r x y < <(to_window $((1500 - 15 * step)) 700)
    chain+=(mousemove --window "$window" "$x" "$y" sleep 0.015)
  done
  chain+=(mouseup 1 sleep 0.05)
done
xdotool "${chain[@]}" &
walker=$!
sleep 1
stats sample "$results" "stage select, wheel turning" "$pid" "$out/game-presents.log" $SECONDS_PER_SAMPLE
end_process "$walker"
walker=""
xdotool mouseup 1 || true
close_game

echo
echo "Window ${size}; CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores; renderer: $driver"
echo
stats table "$results"
