#!/usr/bin/env bash
# The real window under a real window manager (openbox) in Xvfb:
#   - the window shows the game's icon and can not be made smaller than
#     480x270, where the stage select is still whole;
#   - with --no-autopause, in play, another window taking the focus leaves
#     the game running (the frames keep coming) and lets go of the held press
#     (the player stops); the click that gives the focus back is an ordinary
#     touch;
#   - minimised by the window manager, the game sleeps (CPU under 5% of a
#     core) and goes on after the restore;
#   - fullscreen set by the window manager is left with one F11 or one
#     Alt+Return; maximised, F11, F11 is maximised again;
#   - as a player starts it, in play, another window taking the focus pauses
#     the stage: the pause panel shows, nothing moves, the click that gives
#     the focus back neither walks nor resumes, Return goes on.
#   window_manager.sh <puddlestep executable> <output folder>
set -euo pipefail

game=$1
out=$2
mkdir -p "$out"
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
run_in_xvfb "$@"
rm -f "$out"/wm-*.png "$out"/wm.log

other_pid=""
stop_other() { [ -z "$other_pid" ] || end_process "$other_pid"; }
at_exit stop_other

# openbox keeps its settings and log under these; keep them out of $HOME.
export XDG_CONFIG_HOME="$out/openbox" XDG_CACHE_HOME="$out/openbox"
openbox >"$out/openbox.log" 2>&1 &
at_exit end_process "$!"
wm_running() { wmctrl -m >/dev/null 2>&1; }
wait_until 60 "window manager (openbox)" wm_running

# The window manager's view of the window: _NET_WM_STATE names.
has_state() { xprop -id "$window" _NET_WM_STATE | grep -q "_NET_WM_STATE_$1"; }
# Waits until the state `name` is (yes) or is not (no) set.
wait_state() {
  state_is() {
    why=$(xprop -id "$window" _NET_WM_STATE)
    if has_state "$1"; then [ "$2" = yes ]; else [ "$2" = no ]; fi
  }
  wait_until 60 "_NET_WM_STATE_$1 '$2'" state_is "$1" "$2"
}
focus_game() { xdotool windowactivate --sync "$window"; }
# Waits until the window's place and size are the same twice in a row, half
# a second apart (the window manager has done moving it), and reads them.
wait_geometry_settled() {
  local before
  settled() {
    read_geometry
    before="${WIDTH}x$HEIGHT+$X+$Y"
    sleep 0.5
    read_geometry
    [ "${WIDTH}x$HEIGHT+$X+$Y" = "$before" ]
  }
  wait_until 60 "window at rest" settled
}

# Today's running on behind other windows first; the stage pausing itself
# comes last.
game_args=(--no-autopause)
start_game wm

# --- icon and smallest size -----------------------------------------------------
# The icon the window manager shows is resources/icon.png, pixel for pixel
# (_NET_WM_ICON: width, height, then one ARGB number per pixel).
xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$out/wm-icon.txt"
convert "$(dirname "$game")/resources/icon.png" -depth 8 rgba:"$out/wm-icon.rgba"
python3 - "$out/wm-icon.txt" "$out/wm-icon.rgba" <<'PY' || fail "the window's icon is not resources/icon.png"
import sys
numbers = [int(n) for n in open(sys.argv[1]).read().split("=", 1)[1].replace("\n", " ").split(",")]
raw = open(sys.argv[2], "rb").read()
expected = [(raw[i + 3] << 24) | (raw[i] << 16) | (raw[i + 1] << 8) | raw[i + 2] for i in range(0, len(raw), 4)]
width, height, pixels = numbers[0], numbers[1], numbers[2:]
print(f"e2e: the window's icon: {width}x{height}")
sys.exit(0 if width * height == len(expected) and pixels == expected else 1)
PY
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'minimum size: 480 by 270' <<<"$hints" || fail "no minimum size of 480x270: $hints"
xdotool windowsize "$window" 200 100
wait_for_size 480 270
to_select
window_shot wm-select-480x270
echo "e2e: the window stops at 480x270; the stage select there: $out/wm-select-480x270.png"
xdotool windowsize "$window" 1280 720
wait_for_size 1280 720
to_play

# --- focus: the game runs on, the held press lets go ------------------------------
# Gauge lines (one a frame) over the next `seconds`.
frames_in() {
  local mark
  mark=$(log_lines)
  sleep "$1"
  tail -n +"$((mark + 1))" "$log" | grep -c -- "$GAUGE" || true
}
# Another window, there before the press so that the focus moves at once:
# stage 0 is short, and the player must not reach the door meanwhile.
xmessage -name puddlestep-other -geometry +0+0 "Another window" &
other_pid=$!
other=""
other_shown() {
  other=$(xdotool search --classname '^puddlestep-other$' 2>/dev/null | head -n 1 || true)
  [ -n "$other" ]
}
wait_until 60 "other window" other_shown
focus_game
focused=$(frames_in 3)
standing=$(camera)
press_right
walking() { [ "$(camera)" != "$standing" ]; }
wait_until 60 "walk while the right half is held" walking
xdotool windowactivate --sync "$other"
[ "$(xdotool getactivewindow)" != "$window" ] || fail "the game kept the focus"
# The frames in hand when the focus went may still walk; then the player
# stands (the camera holds over ten frames).
standing_still() {
  local at mark
  at=$(camera)
  mark=$(log_lines)
  wait_for_log "$GAUGE" "$((mark + 1))" 10 120
  why="the camera moved from $at to $(camera)"
  [ "$(camera)" = "$at" ]
}
wait_until 60 "standing once the focus went" standing_still
camera_before=$(camera)
unfocused=$(frames_in 3)
camera_after=$(camera)
echo "e2e: frames in 3 s: $focused focused, $unfocused with another window focused"
echo "e2e: camera: $standing standing, $camera_before once the focus went, $camera_after 3 s later"
[ "$standing" != "$camera_before" ] || fail "the player did not walk while the right half was held"
if grep -q 'G--------O---------A--------L' "$log"; then fail "the player walked to the door"; fi
# The machine may be slow; the figure that counts is against the focused one.
awk -v u="$unfocused" -v f="$focused" 'BEGIN { exit !(u > 0 && u >= f / 2) }' ||
  fail "$unfocused frames unfocused against $focused focused: the game did not run on"
[ "$camera_before" = "$camera_after" ] || fail "the player walked on after the focus went ($camera_before -> $camera_after)"
window_shot wm-unfocused-play
xdotool mouseup 1
# The click on the game that gives it the focus back is a touch like any
# other: on the right half, the player walks.
mark=$(log_lines)
move_to 1600 540
xdotool mousedown 1
wait_for_log '^migi$' "$mark" 1 120
xdotool mouseup 1
[ "$(xdotool getactivewindow)" = "$window" ] || fail "the click did not give the game the focus"
echo "e2e: the click that gave the focus back walked the player (migi), as any touch"
kill "$other_pid" 2>/dev/null || true
other_pid=""

# --- minimised by the window manager: the game sleeps -----------------------------
xdotool windowminimize --sync "$window"
wait_state HIDDEN yes
# The frame in hand when the window went may still log; then nothing.
wait_for_quiet_log 2 30
mark=$(log_lines)
cpu=$(cpu_percent 4)
echo "e2e: CPU while minimised by openbox: ${cpu}% of a core"
[ "$(log_lines)" -eq "$mark" ] || fail "the game logged while minimised"
awk -v c="$cpu" 'BEGIN { exit !(c < 5) }' || fail "${cpu}% of a core while minimised (at most 5%)"
wmctrl -i -a "$window"
wait_state HIDDEN no
wait_for_log "$GAUGE" "$mark" 5 120

# --- fullscreen -------------------------------------------------------------------
# Set by the window manager, left with one press of either key.
for keys in F11 alt+Return; do
  wmctrl -i -r "$window" -b add,fullscreen
  wait_state FULLSCREEN yes
  focus_game
  xdotool key "$keys"
  wait_state FULLSCREEN no
  sleep 1 # the time it must stay out
  has_state FULLSCREEN && fail "one $keys after the window manager's fullscreen did not stay out of it"
  read_geometry
  echo "e2e: one $keys left the window manager's fullscreen: ${WIDTH}x$HEIGHT"
done

# Maximised, F11 twice: maximised again, at the same place and size.
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
wait_state MAXIMIZED_HORZ yes
wait_state MAXIMIZED_VERT yes
wait_geometry_settled
maximised="${WIDTH}x$HEIGHT+$X+$Y"
window_shot wm-maximised
focus_game
xdotool key F11
wait_state FULLSCREEN yes
wait_for_size 1920 1080
window_shot wm-fullscreen
xdotool key F11
wait_state FULLSCREEN no
wait_state MAXIMIZED_VERT yes
wait_state MAXIMIZED_HORZ yes
maximised_again() {
  read_geometry
  why="maximised at $maximised before, ${WIDTH}x$HEIGHT+$X+$Y after F11 twice"
  [ "${WIDTH}x$HEIGHT+$X+$Y" = "$maximised" ]
}
wait_until 60 "the same place and size" maximised_again
window_shot wm-maximised-again
echo "e2e: maximised ($maximised), F11, F11: maximised again"

close_game

# --- autopause: the focus goes during play, the stage pauses ----------------------
game_args=()
start_game wm-autopause
xdotool windowsize "$window" 1280 720
wait_for_size 1280 720
# The other window first: appearing, it takes the focus itself.
xmessage -name puddlestep-other -geometry +0+0 "Another window" &
other_pid=$!
wait_until 60 "other window" other_shown
focus_game
to_select
to_play
press_right
standing=$(camera)
wait_until 60 "walk while the right half is held" walking
mark=$(log_lines)
xdotool windowactivate --sync "$other"
wait_for_log '^GameLayer: paused$' "$mark" 1 120
xdotool mouseup 1
# The pause panel: the chalkboard's green where no text is, over a street
# dimmed to under a third of its brightness.
panel_shows() {
  local rgb
  # shellcheck disable=SC2046 # "x y", two words
  rgb=$(pixel_at "$1" $(to_window 400 600))
  why="the panel's corner is $rgb"
  awk -v c="$rgb" 'BEGIN { split(c, v, ","); exit !(v[2] > v[1] + 15 && v[2] > v[3] && v[2] < 120) }'
}
pixel_at() {
  convert "$out/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
wait_for_shot wm-autopaused 120 "the pause panel" panel_shows
# Paused, the frame loop goes on drawing a still picture: no gauge or camera
# line comes from the frozen stage.
wait_for_quiet_log 2 60
camera_paused=$(camera)
# The click that gives the focus back, then Return: the click comes first,
# so a walk it started would be logged before the resume.
mark=$(log_lines)
move_to 1600 540
xdotool mousedown 1
xdotool mouseup 1
[ "$(xdotool getactivewindow)" = "$window" ] || fail "the click did not give the game the focus"
xdotool key Return
wait_for_log '^GameLayer: resumed$' "$mark" 1 120
before_resume() { tail -n +"$((mark + 1))" "$log" | sed '/^GameLayer: resumed$/q' | grep -c -- "$1" || true; }
[ "$(before_resume '^migi$')" -eq 0 ] || fail "the click that gave the focus back walked the player"
[ "$(before_resume "$GAUGE")" -eq 0 ] || fail "the stage ran before Return"
[ "$camera_paused" != "$standing" ] || fail "the player did not walk before the pause"
wait_for_log "$GAUGE" "$mark" 5 120
echo "e2e: the focus went during play: paused behind the panel ($out/wm-autopaused.png); the click did not walk, Return went on"
kill "$other_pid" 2>/dev/null || true
other_pid=""
close_game
echo "e2e: window manager tests passed; screenshots in $out"
