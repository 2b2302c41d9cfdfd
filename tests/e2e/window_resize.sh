#!/usr/bin/env bash
# Resizing the real window to odd shapes: the whole 1920x1080 design area
# stays visible, scaled uniformly between black bars, and touches land on the
# design points under the pointer. A touch in a bar is a touch beyond the
# design area's edge on that side: in play the left bar walks left, the
# right bar right.
#   window_resize.sh <puddlestep executable> <output folder>
set -euo pipefail

game=$1
out=$2
mkdir -p "$out"
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
run_in_xvfb "$@"
rm -f "$out"/resize-*.png "$out"/resize.log

resize_to() {
  xdotool windowsize --sync "$window" "$1" "$2"
  wait_for_size "$1" "$2"
}

# Largest brightness (0 to 1) in a rectangle "w h x y" of an image.
max_in() {
  convert "$1" -colorspace gray -crop "${2}x${3}+${4}+${5}" +repage -format '%[fx:maxima]' info:
}

# The window at its current size shows the picture letter-boxed: bars black
# and, with `corners`, each corner of the shown area not. Sets `why` when not
# (yet): the game redraws at a new size a frame or more after the window
# changed. Leaves the shot in $out/NAME.png and the shown area in cw, ch,
# cx, cy.
letterboxed() {
  local name=$1 corners=${2:-} file=$out/$1.png
  window_shot "$name"
  read -r cw ch cx cy < <(content_rect)
  if [ "$cx" -gt 0 ]; then
    [ "$(max_in "$file" "$cx" "$HEIGHT" 0 0)" = 0 ] || { why="the left bar is not black"; return 1; }
    [ "$(max_in "$file" "$((WIDTH - cx - cw))" "$HEIGHT" "$((cx + cw))" 0)" = 0 ] ||
      { why="the right bar is not black"; return 1; }
  fi
  if [ "$cy" -gt 0 ]; then
    [ "$(max_in "$file" "$WIDTH" "$cy" 0 0)" = 0 ] || { why="the top bar is not black"; return 1; }
    [ "$(max_in "$file" "$WIDTH" "$((HEIGHT - cy - ch))" 0 "$((cy + ch))")" = 0 ] ||
      { why="the bottom bar is not black"; return 1; }
  fi
  [ -n "$corners" ] || return 0
  local corner left top
  for corner in "0 0" "$((cw - 4)) 0" "0 $((ch - 4))" "$((cw - 4)) $((ch - 4))"; do
    read -r left top <<<"$corner"
    awk -v m="$(max_in "$file" 4 4 "$((cx + left))" "$((cy + top))")" 'BEGIN { exit !(m > 0.05) }' ||
      { why="the shown area's corner at $left,$top is black"; return 1; }
  done
}

# The title at the current size: letter-boxed, and the shown area is the
# title as at the start, scaled (rain and the blinking prompt differ a bit).
title_shown_whole() {
  local name=resize-title-${WIDTH}x${HEIGHT} cw ch cx cy
  letterboxed "$name" corners || return 1
  local file=$out/$name.png
  convert "$file" -crop "${cw}x${ch}+${cx}+${cy}" +repage "$scratch/shown.png"
  convert "$out/resize-title-start.png" -resize "${cw}x${ch}!" "$scratch/expected.png"
  local error
  error=$(compare -metric RMSE "$scratch/shown.png" "$scratch/expected.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
  why="the shown area is not the whole title (difference $error)"
  awk -v e="$error" 'BEGIN { exit !(e < 0.1) }' || return 1
  echo "e2e: ${WIDTH}x${HEIGHT}: shown ${cw}x${ch} at ${cx},${cy}; difference from the start picture $error"
}
check_title_shot() { wait_until 120 "title shown whole at ${WIDTH}x$HEIGHT" title_shown_whole; }
check_play_shot() { wait_until 120 "play shown letter-boxed at ${WIDTH}x$HEIGHT" letterboxed "resize-play-${WIDTH}x$HEIGHT"; }

# A tap in play at window pixel (x, y) says `word` ("migi" or "hidari").
expect_tap() {
  local word=$1 x=$2 y=$3 other=hidari mark
  [ "$word" = hidari ] && other=migi
  mark=$(log_lines)
  xdotool mousemove --window "$window" "$x" "$y" mousedown 1 sleep 0.2 mouseup 1
  wait_for_log "^$word\$" "$mark" 1 120
  if tail -n +"$mark" "$log" | grep -q "^$other\$"; then fail "a tap at $x,$y in ${WIDTH}x${HEIGHT} said $other"; fi
}
# The same for a tap at a design point.
expect_design_tap() {
  local x y
  read -r x y < <(to_window "$2" "$3")
  expect_tap "$1" "$x" "$y"
}

start_game resize
wait_for_picture resize-title-start

for size in 1000x333 777x1080 1281x721; do
  resize_to "${size%x*}" "${size#*x}"
  check_title_shot
done

# Pillar-boxed: the select screen and play take touches at the mapped points.
resize_to 1000 333
to_select
to_play
press_right # the first touch also starts the camera
xdotool mouseup 1
read -r cw ch cx cy < <(content_rect)
# Near the centre line: design x 900 shows at window x 481, which a mapping
# that forgot the 204-pixel bar would read as x 1560, the right half.
expect_design_tap hidari 900 540
expect_design_tap migi 1020 540
expect_tap hidari $((cx / 2)) $((HEIGHT / 2))
expect_tap migi $((WIDTH - cx / 2)) $((HEIGHT / 2))

# Letter-boxed, while playing: in the top and bottom bars only x counts.
resize_to 777 1080
check_play_shot
expect_design_tap hidari 900 540
expect_design_tap migi 1020 540
expect_tap hidari $((WIDTH / 4)) $((cy / 2))
expect_tap migi $((WIDTH * 3 / 4)) $((HEIGHT - cy / 2))

close_game
echo "e2e: resizing passed; screenshots in $out"
