#!/usr/bin/env bash
# Every start on a working display opens the window, start after start on
# one display. The display is Xvfb as it comes (and as xvfb-run starts it):
# it resets each time its last client leaves and drops a client that
# connects in that moment. So no other client is connected while the game
# starts: its log, not xdotool, tells when the title runs; and the next
# start waits until the server has let go of the last game.
# Then a start whose window the display refuses (a visual that is not
# there) ends with exit code 1 and leaves nothing behind: from a terminal at
# once, as from the menu once its message box is closed.
#   display_starts.sh <puddlestep executable> <output folder> [starts]
set -euo pipefail

game=$1
out=$2
mkdir -p "$out"
e2e_name=display_starts
xvfb_resets=1
xvfb_screen=1280x720 # the play, not the window's size (see lib.sh)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
run_in_xvfb "$@"
starts=${3:-50}

# The server's client connections, counted by its sockets: the ones it
# listens on are there before any client comes.
server_sockets() { find "/proc/$E2E_XVFB_PID/fd" -lname 'socket:*' 2>/dev/null | wc -l; }
listening=$(server_sockets)
server_idle() {
  local clients=$(($(server_sockets) - listening))
  why="$clients still connected"
  [ "$clients" -le 0 ]
}

# The title runs, so the window is open and the one the game keeps.
TITLE='^-960,2880$'

began=$SECONDS
for n in $(seq "$starts"); do
  e2e_name="display_starts, start $n"
  log=$out/start.log
  start_log
  "$game" --no-save 2>>"$log" &
  pid=$!
  wait_for_log "$TITLE" 1 1 120
  find_window || fail "the title runs, but no window titled Puddlestep"
  close_game
  wait_until 60 "the X server letting go of the game" server_idle
done
e2e_name=display_starts
echo "e2e: $starts starts on one display, a window each time, in $((SECONDS - began))s"

# --- a window the display refuses --------------------------------------------------
# A client that stays connected keeps the server from resetting: xwininfo
# below comes and goes while the game and its box connect. Its window's
# first events tell that it is in.
xev -name keeper >"$scratch/keeper.log" 2>&1 &
at_exit end_process "$!"
keeper_in() { grep -q '^Expose' "$scratch/keeper.log"; }
wait_until 60 "a client that keeps the display" keeper_in
export SDL_VIDEO_X11_WINDOW_VISUALID=0x7fffffff
# (A terminal ends its lines with a carriage return.)
refused() { grep -q '^GLView: cannot open a window' "$log" && grep -q '^Application: launching failed' "$log"; }

log=$out/refused-terminal.log
status=0
# script(1) gives the game a terminal for standard error: it tells no box.
timeout -s KILL 60 script -qec "$(printf '%q ' "$game" --no-save)" /dev/null >"$log" 2>&1 </dev/null || status=$?
[ "$status" -ne 137 ] || fail "from a terminal, the refused start was still running after 60s"
[ "$status" -eq 1 ] || fail "from a terminal, the refused start exited with $status, not 1"
refused || fail "from a terminal, the refused start did not say why"

log=$out/refused-desktop.log
start_log
"$game" --no-save 2>>"$log" &
pid=$!
# The box of a start from the menu: SDL shows it from a child process of the game's.
box() {
  box=$(xwininfo -root -children | awk '$2 == "\"Puddlestep\":" { print $1 }')
  [ -n "$box" ]
}
wait_until 60 "message box titled Puddlestep" box
refused || fail "as from the menu, the refused start did not log why"
close_window "$((box))"
wait_until 60 "exit after the box closed" exited
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 1 ] || fail "as from the menu, the refused start exited with $status, not 1"
! box || fail "the box is still there"
echo "e2e: a refused window ends the start with exit code 1, from a terminal and once the box is closed"
