#!/usr/bin/env bash
# Installs the game as a player does (cmake --install into a throw-away prefix
# whose path holds a space), checks what lands there with the freedesktop
# validators, and starts the installed program from another folder under
# Xvfb twice, each time from the title through the stage select into play,
# walking right for a moment:
#   - as from a terminal (no argument): the screens are recognised from the
#     log lines, as in the other end-to-end tests;
#   - as the menu entry does (its Exec line): the screens are recognised from
#     the pictures; no diagnostic line comes, but a problem is still reported
#     (one sound file is taken out of the installed copy for that).
# The stage tool installed beside it checks, draws and plays the installed
# stages from another folder.
#   install.sh <cmake> <build folder> <output folder>
set -euo pipefail

cmake=$1
build=$2
out=$3
mkdir -p "$out"
game=""
xvfb_screen=1280x720 # the play, not the window's size (see lib.sh)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
run_in_xvfb "$@"
rm -f "$out"/*.png "$out"/*.log

APP_ID=io.github.puddlestep.puddlestep
work=$(mktemp -d)
at_exit rm -rf "$work"
prefix="$work/pre fix"
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"

"$cmake" --install "$build" --prefix "$prefix" >"$out/install.log" || fail "cmake --install failed"

# --- what is installed ---------------------------------------------------------
desktop=$prefix/share/applications/$APP_ID.desktop
metainfo=$prefix/share/metainfo/$APP_ID.metainfo.xml
for f in bin/puddlestep "share/applications/$APP_ID.desktop" "share/metainfo/$APP_ID.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$APP_ID.svg" share/doc/puddlestep/LICENSE \
  share/puddlestep/resources/title.png share/puddlestep/resources/icon.png; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/bin/puddlestep" ] || fail "the installed program is not executable"
[ -x "$prefix/bin/puddlestep-stage" ] || fail "the stage tool is not installed"
for size in 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x$size/apps/$APP_ID.png"
  [ "$(identify -format '%wx%h %[channels]' "$png")" = "${size}x$size srgba" ] ||
    fail "$png is not a ${size}x$size RGBA picture"
done
# The build tree reaches the resources through a link into the checkout; the
# installed copy must be real files, all of them.
links=$(find "$prefix" -type l)
[ -z "$links" ] || fail "links instead of files: $links"
diff -r "$build/bin/resources/" "$prefix/share/puddlestep/resources" >"$out/resources.diff" ||
  fail "the installed resources differ from the checkout's (see $out/resources.diff)"

# --- the stage tool, from another folder, on the installed resources --------------
stage_tool() { (cd "$elsewhere" && "$prefix/bin/puddlestep-stage" "$@"); }
# The problems go to standard output; the sanitizer build's exit notes to the other.
stage_tool check >"$out/stage-check.log" 2>"$out/stage-check.err" ||
  fail "puddlestep-stage check failed (see $out/stage-check.log)"
[ ! -s "$out/stage-check.log" ] || fail "puddlestep-stage check has remarks (see $out/stage-check.log)"
stage_tool render 0 "$out/stage-0.png" --overlay >/dev/null || fail "puddlestep-stage render failed"
[ "$(identify -format '%wx%h' "$out/stage-0.png")" = "1400x270" ] || fail "stage 0 is not drawn 1400 x 270"
stage_tool solve 0 --seeds 1 >"$out/stage-solve.log" || fail "puddlestep-stage solve failed"
grep -Eq '^0 +13 +walk straight +1/1 +187 +187$' "$out/stage-solve.log" ||
  fail "puddlestep-stage solve 0 did not clear the stage (see $out/stage-solve.log)"

# --- the validators --------------------------------------------------------------
# Each must pass without a single remark.
validate() {
  local name=$1 status=0
  shift
  echo "--- $name"
  "$@" >"$out/$name.log" 2>&1 || status=$?
  cat "$out/$name.log"
  [ "$status" -eq 0 ] || fail "$name exited with $status"
}
validate desktop-file-validate desktop-file-validate "$desktop"
[ ! -s "$out/desktop-file-validate.log" ] || fail "desktop-file-validate has remarks"
validate appstreamcli-validate appstreamcli validate --no-net --pedantic "$metainfo"
validate appstreamcli-validate-tree appstreamcli validate-tree --no-net --pedantic "$prefix"
if grep -q '^[EWIP]: ' "$out"/appstreamcli-*.log; then fail "appstreamcli has remarks"; fi

# Taps a design point until the window no longer shows the picture `before`
# (a fade has begun): a fade still running drops touches.
tap_until_changed() {
  local x=$1 y=$2 before=$3 deadline
  for _ in $(seq 8); do
    click_at "$x" "$y"
    deadline=$((SECONDS + 5))
    while [ $SECONDS -lt $deadline ]; do
      alive || fail "the game exited while waiting for the screen to change"
      window_shot now
      differ now "$before" && return 0
      sleep 0.2
    done
  done
  fail "tapping $x,$y did not change the picture"
}

# --- started from a terminal, in another folder ------------------------------------
cd "$elsewhere"
game=$prefix/bin/puddlestep
start_game terminal # waits for the title's rain lines
wait_for_picture terminal-title
to_select
to_play
press_right # waits for the walk's line
sleep 1
xdotool mouseup 1
[ "$(gauge_lines)" -gt 0 ] || fail "no dryness lines from the terminal's game"
close_game

# --- started as the menu entry does ----------------------------------------------------
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
mapfile -t command < <(python3 -c 'import shlex, sys; print("\n".join(shlex.split(sys.argv[1])))' "$exec_line")
[ "${command[0]}" = "$prefix/bin/puddlestep" ] || fail "the menu entry starts '${command[0]}'"
rm "$prefix/share/puddlestep/resources/Music/title.mp3"

log=$out/menu.log
"${command[@]}" >"$log" 2>&1 &
pid=$!
await_window
# The same title as from the terminal, its rain aside.
wait_for_shot menu-title 120 "title in the menu entry's window" looks_like terminal-title
# The title shows: the window is the one the game keeps (see await_window).
await_window
# The desktop ties the window to its entry by the window's class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
xdotool search --class "^$wm_class\$" | grep -qx "$window" || fail "the window's class is not '$wm_class'"
# Title -> stage select (a 2-second fade, then the screen holds still) -> the
# board under the marker -> play (its fade in over when the picture holds
# but for the rain), walking right.
tap_until_changed 960 540 menu-title
wait_still 180
window_shot menu-select
tap_until_changed 1344 216 menu-select
wait_still 180 menu-select "$PLAY_FUZZ"
move_to 1600 540
xdotool mousedown 1
sleep 1.5 # walking for a moment
xdotool mouseup 1
window_shot menu-play
differ menu-play menu-select || fail "the menu entry's game did not leave the stage select"

diagnostic='^(migi|hidari|-?[0-9]+ hit!|\[[-0-9.]+\],\[[-0-9.]+\]|G-+O-+A-+L|fjilidhshifh[0-9]+|-?[0-9]+,-?[0-9]+|-?[0-9.]+|getStageItem)$'
if grep -qE "$diagnostic" "$log"; then fail "diagnostic lines from the menu entry's game"; fi
grep -qF 'SimpleAudioEngine: cannot find the sound "Music/title.mp3"' "$log" ||
  fail "the missing sound was not reported"
close_game
rm -f "$out/now.png"
echo "e2e: installed game passed; screenshots in $out"
