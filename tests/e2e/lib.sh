# shellcheck shell=bash
# shellcheck disable=SC2154 # game and out: set by the script sourcing this
# Shared helpers of the end-to-end tests: the real program in a screen of its
# own (Xvfb), recognised from its log lines and its pictures, driven with
# xdotool. Sourced by the tests and by bench/pacing; they set `game` (the
# executable) and `out` (the output folder) first.
#
# Every wait before a judgement waits for what it needs to see (a log line, a
# picture, a window size) with a generous deadline: in the sanitizer build on
# a busy machine a frame may take a second, so a fixed pause is never enough.
#
# Settings, read when used:
#   PUDDLESTEP_GAME_LAUNCHER  the command that runs the executable (e.g.
#                             "wine" for the Windows build): words that come
#                             before the executable's path
#   e2e_name                  how messages start (default "e2e")
#   game_env                  an array of NAME=VALUE the game alone is started
#                             with (e.g. an LD_PRELOAD)
#   game_args                 an array of arguments the game is started with
#                             (e.g. --no-autopause)
#   act_tries                 how often act_until repeats its action (8)
#   xvfb_resets               set: the display resets each time its last
#                             client leaves, as Xvfb (and xvfb-run) does
#                             unless told -noreset
#   xvfb_screen               the screen's size (default 1920x1080). The
#                             game opens its first window at the largest
#                             16:9 size that fits nine tenths of the screen:
#                             1600 × 900 there, 960 × 540 on a 1280x720
#                             screen, where the processor draws a third of
#                             the pixels. Tests of the play, not of the
#                             window's size, take the small screen.
#
#   run_in_xvfb "$@"     runs the calling script again on an Xvfb display of
#                        its own and exits with its status; the script sees
#                        the server's process id in E2E_XVFB_PID
#   at_exit COMMAND [ARGUMENTS...]
#                        runs the command (its words as they are now) when
#                        the script exits, after the game is stopped; a
#                        failing one does not stop the others
#   start_game NAME      starts the game, logging to $out/NAME.log; sets pid,
#                        log and window; returns once the title logs its lines
#   close_game           closes the window, expects exit code 0 and a log
#                        without a sanitizer report
#   close_window WINDOW  asks the window (an X window id) to close, as a
#                        window manager's close button does

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
e2e_name=${e2e_name:-e2e}
act_tries=${act_tries:-8}
game_env=()
game_args=()
pid=""
log=""
window=""

# No sound card here; a caller that sets the variable (even empty) chooses.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER-dummy}
# The game as designed, in Japanese, whatever the desktop running the tests
# speaks; a caller that sets LC_ALL (even empty) chooses.
export LC_ALL=${LC_ALL-C.UTF-8}
export LSAN_OPTIONS="suppressions=$e2e_dir/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Scratch pictures of this run alone: tests running side by side share
# output folders.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/puddlestep-e2e.XXXXXX")
# The game keeps its record (scores, settings) in the XDG data folder: each
# run starts from none, as a new player, and leaves the tester's alone.
export XDG_DATA_HOME="$scratch/data"

exit_hooks=()
at_exit() { exit_hooks+=("$(printf '%q ' "$@")"); }
on_exit() {
  stop_game
  local hook
  for hook in ${exit_hooks[@]+"${exit_hooks[@]}"}; do eval "$hook" 2>/dev/null || true; done
  rm -rf "$scratch"
}
# Ends a process this script started, and waits for it when it can.
end_process() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
trap on_exit EXIT
# Stopped from outside (CTest's timeout, Ctrl+C): clean up all the same.
trap 'exit 143' TERM HUP
trap 'exit 130' INT

fail() {
  echo "$e2e_name: $*" >&2
  if [ -n "$log" ]; then
    echo "--- last lines of $log ---" >&2
    tail -n 20 "$log" >&2 || true
  fi
  exit 1
}

# Xvfb picks a free display itself (-displayfd) and says which once it takes
# connections, so tests started at the same moment never race for one; only
# clients with its cookie get in. The script runs as a child so that the
# server is stopped whatever traps the script sets.
run_in_xvfb() {
  [ -z "${E2E_INSIDE_XVFB:-}" ] || return 0
  local server display="" cookie status=0
  mkfifo "$scratch/ready"
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  # The server reads every cookie in its file, whatever display it names.
  xauth -q -f "$scratch/server.auth" add :0 . "$cookie" 2>/dev/null
  local reset=(-noreset)
  [ -z "${xvfb_resets:-}" ] || reset=()
  Xvfb -displayfd 3 -nolisten tcp ${reset[@]+"${reset[@]}"} -auth "$scratch/server.auth" -screen 0 "${xvfb_screen:-1920x1080}x24" \
    3>"$scratch/ready" >"$scratch/xvfb.log" 2>&1 &
  server=$!
  at_exit end_process "$server"
  read -r -t 60 display <"$scratch/ready" || true
  [ -n "$display" ] || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
  xauth -q -f "$scratch/client.auth" add ":$display" . "$cookie" 2>/dev/null
  E2E_INSIDE_XVFB=1 E2E_XVFB_PID=$server DISPLAY=":$display" XAUTHORITY="$scratch/client.auth" "$0" "$@" &
  local script=$!
  # A signal ends the script first, then the server.
  trap 'kill -TERM "$script" 2>/dev/null; wait "$script"; exit 143' TERM HUP
  trap 'kill -TERM "$script" 2>/dev/null; wait "$script"; exit 130' INT
  wait "$script" || status=$?
  exit "$status"
}

stop_game() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
}

alive() { kill -0 "$pid" 2>/dev/null; }
exited() { ! alive; }

# Waits, for at most `seconds`, until the command succeeds; fails with
# `what` when it never does, and with what the command's last try left in
# `why`. The game must stay alive meanwhile.
#   wait_until SECONDS WHAT COMMAND [ARGUMENTS...]
why=""
wait_until() {
  local seconds=$1 what=$2 deadline
  shift 2
  deadline=$((SECONDS + seconds))
  why=""
  until "$@"; do
    [ -z "$pid" ] || alive || fail "the game exited while waiting for $what"
    [ $SECONDS -lt $deadline ] || fail "no $what after ${seconds}s${why:+: $why}"
    sleep 0.2
  done
}

log_lines() { wc -l <"$log"; }

# Lines matching `pattern` in the log after line `from`.
lines_since() { tail -n +"$(($1 + 1))" "$log" | grep -c -- "$2" || true; }

# Waits until the log has gained `count` lines matching `pattern` since
# line `from`, for at most `seconds`.
log_has() { [ "$(tail -n +"$2" "$log" | grep -c -- "$1" || true)" -ge "$3" ]; }
wait_for_log() { wait_until "$4" "'$1' in the log" log_has "$1" "$2" "$3"; }

# The play scene's gauge logs its ratio ("%f") every frame.
GAUGE='^-\?[0-9]\+\.[0-9]\{6\}$'
gauge_lines() { grep -c -- "$GAUGE" "$log" || true; }
last_gauge() { grep -- "$GAUGE" "$log" | tail -n 1; }
# The rain logs where it stands ("%d,%d"); in play it follows the camera.
CAMERA='^-\?[0-9]\+,-\?[0-9]\+$'
camera() { grep -- "$CAMERA" "$log" | tail -n 1; }

# Waits until the log stops growing (no line for `quiet` seconds): the
# frame loop, which logs every frame in play, has stopped.
wait_for_quiet_log() {
  local quiet=$1 seconds=$2 lines since=$SECONDS
  local deadline=$((SECONDS + seconds))
  lines=$(log_lines)
  while [ $((SECONDS - since)) -lt "$quiet" ]; do
    [ $SECONDS -lt $deadline ] || fail "the game kept logging for ${seconds}s"
    sleep 0.2
    if [ "$(log_lines)" -ne "$lines" ]; then lines=$(log_lines); since=$SECONDS; fi
  done
}

# Window geometry in the shell variables X, Y, WIDTH, HEIGHT.
read_geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }

# Waits until the window is `width` x `height` (the game and any window
# manager have had their say), and reads its geometry.
window_is() {
  read_geometry
  why="the window is ${WIDTH}x$HEIGHT"
  [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ]
}
wait_for_size() { wait_until "${3:-30}" "window of $1x$2" window_is "$1" "$2"; }

# Waits for the window of the game started as $pid, sets $window, focuses it
# and reads its geometry.
find_window() {
  window=$(xdotool search --name '^Puddlestep$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ]
}
# With no window manager the focus follows the pointer; give it to the
# window for good, as a window manager does with a new window (losing it
# would cancel a held press). The game's first window can be gone by then:
# making the OpenGL renderer re-creates it under the same title. So finding,
# focusing and measuring are tried together until all three hold.
focus_window() {
  find_window || return 1
  xdotool windowfocus --sync "$window" 2>/dev/null || return 1
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null) || return 1
  eval "$geometry"
}
await_window() {
  wait_until 120 "window titled Puddlestep that takes the focus" focus_window
}

# Empties $log before a start: the game appends to it. A redirection that
# truncated would happen in the started process, maybe after the waits had
# read the last start's lines as this one's.
start_log() { : >"$log"; }

start_game() {
  log=$out/$1.log
  start_log
  # shellcheck disable=SC2086 # the launcher is words to split
  env ${game_env[@]+"${game_env[@]}"} ${PUDDLESTEP_GAME_LAUNCHER:-} "$game" ${game_args[@]+"${game_args[@]}"} 2>>"$log" &
  pid=$!
  await_window
  # Title: the two rain curtains are centred at x 960 on start.
  wait_for_log '^-960,2880$' 1 2 120
  # The title runs: the window is the one the game keeps, whichever the
  # first wait found.
  await_window
}

# The window shows the 1920x1080 design area whole, scaled uniformly and
# centred on whole pixels between black bars. The shown area in window
# pixels for the current window size: "width height x y".
content_rect() {
  awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 1920; if (h / 1080 < s) s = h / 1080;
    cw = int(1920 * s + 0.5); ch = int(1080 * s + 0.5);
    printf "%d %d %d %d\n", cw, ch, int((w - cw) / 2), int((h - ch) / 2) }'
}
# Design point (y up) to window pixels: "x y".
to_window() {
  local cw ch cx cy
  read -r cw ch cx cy < <(content_rect)
  awk -v x="$1" -v y="$2" -v cw="$cw" -v ch="$ch" -v cx="$cx" -v cy="$cy" \
    'BEGIN { printf "%d %d\n", cx + x * cw / 1920, cy + (1080 - y) * ch / 1080 }'
}
move_to() {
  # shellcheck disable=SC2046 # "x y", two words
  xdotool mousemove --window "$window" $(to_window "$1" "$2")
}
click_at() {
  move_to "$1" "$2"
  xdotool click 1
}

# --- pictures ------------------------------------------------------------------
shot() { import -window root "$out/$1.png"; }
# Only the window's pixels, to $out/NAME.png (or to the file given).
window_shot() {
  read_geometry
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "${2:-$out/$1.png}"
}
# Colours in a picture of $out.
colours() { identify -format '%k' "$out/$1.png"; }
# Normalised root-mean-square difference of two pictures of $out (0: same;
# the rain and the blinking prompt alone make about 0.02).
difference() {
  compare -metric RMSE "$out/$1.png" "$out/$2.png" null: 2>&1 | sed -n 's/.*(\(.*\))/\1/p' || true
}
# Succeeds when two pictures of $out differ by more than the rain and the
# blinking prompt make them.
differ() { awk -v d="$(difference "$1" "$2")" 'BEGIN { exit !(d == "" || d > 0.05) }'; }

# Takes window shots to $out/NAME.png until the command (given the name)
# succeeds, for at most `seconds`.
#   wait_for_shot NAME SECONDS WHAT COMMAND [ARGUMENTS...]
shot_passes() {
  local name=$1
  shift
  window_shot "$name" && "$@" "$name"
}
wait_for_shot() {
  local name=$1 seconds=$2 what=$3
  shift 3
  wait_until "$seconds" "$what" shot_passes "$name" "$@"
}
# The picture has more than `count` colours (a black or white window has 1).
has_colours() {
  local n
  n=$(colours "$2")
  why="it shows only $n colours"
  [ "$n" -gt "$1" ]
}
# The window shows the game's picture: in the sanitizer build on a busy
# machine the first one comes seconds after the title's log lines.
wait_for_picture() { wait_for_shot "$1" 120 "picture in the window" has_colours 1000; }
# The picture looks like `reference` (a picture of $out) but for the rain
# and the prompt.
looks_like() {
  why="difference $(difference "$2" "$1") from $1"
  ! differ "$2" "$1"
}

# Processor time, in clock ticks, of the main threads of the game and of
# everything it started (a launcher such as Wine, or a wrapper, runs the
# game as its child). The main thread draws; the decoding threads' time
# does not show that frames come (the main thread may be waiting for them).
# Under a launcher the thread that draws is the launcher's business: every
# thread counts there.
tree_ticks() {
  local p task=1
  [ -z "${PUDDLESTEP_GAME_LAUNCHER:-}" ] || task=""
  for p in $({ cat /proc/[0-9]*/stat 2>/dev/null || true; } | awk -v root="$pid" '
    { p = $1; rest = $0; sub(/^.*\) /, "", rest); split(rest, f, " "); parent[p] = f[2] }
    END {
      for (p in parent) {
        q = p
        for (hops = 0; q != root && (q in parent) && hops < 64; hops++) q = parent[q]
        if (q == root) print p
      }
    }'); do
    cat "/proc/$p${task:+/task/$p}/stat" 2>/dev/null || true
  done | awk '{ sub(/^.*\) /, ""); sum += $12 + $13 } END { print sum + 0 }'
}

# Mean brightness (0 to 1) of a picture file.
mean_brightness() { convert "$1" -colorspace gray -format '%[fx:mean]' info:; }
# Two picture files are the same (fuzz 0: not a pixel differs), or differ in
# mean brightness by at most `fuzz`: in play the rain and the passers-by
# move every frame, but a fade brightens or darkens the whole picture.
same_picture() {
  if [ "$3" = 0 ]; then
    [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]
  else
    awk -v a="$(mean_brightness "$1")" -v b="$(mean_brightness "$2")" -v f="$3" \
      'BEGIN { d = a - b; exit !(d <= f && -d <= f) }'
  fi
}
# Play, standing: the mean brightness moves by about 0.01 between pictures.
# shellcheck disable=SC2034 # for the tests
PLAY_FUZZ=0.03

# Waits (at most `seconds`) until the window picture holds still while the
# game keeps working (three shots 0.3 s apart, and a third of a second of
# the game's processor time at least), and is not one flat colour: a fade is over, and is not
# taken for over at its all-white middle or while frames come late.
#   wait_still SECONDS [CHANGED_FROM [FUZZ]]
# CHANGED_FROM (a picture of $out, or ""): the still picture must differ
# from it, so the screen has answered an input first. FUZZ: see
# same_picture (PLAY_FUZZ for a screen whose rain keeps moving).
wait_still() {
  local seconds=$1 changed_from=${2:-} fuzz=${3:-0} deadline=$(($1 + SECONDS)) shots ticks
  local a=$scratch/still-a.png b=$scratch/still-b.png need last="no picture"
  need=$(($(getconf CLK_TCK) / 3))
  while :; do
    if [ $SECONDS -ge $deadline ]; then
      cp "$a" "$out/unsettled-a.png" 2>/dev/null || true
      cp "$b" "$out/unsettled-b.png" 2>/dev/null || true
      fail "the picture did not settle within ${seconds}s ($last; the last two in $out/unsettled-[ab].png)"
    fi
    alive || fail "the game exited while waiting for the picture to settle"
    window_shot still-a "$a"
    if [ -n "$changed_from" ] && same_picture "$a" "$out/$changed_from.png" "$fuzz"; then
      last="still the picture $changed_from"
      sleep 0.2
      continue
    fi
    if [ "$(identify -format '%k' "$a")" -le 1 ]; then
      last="one flat colour"
      continue
    fi
    shots=0
    ticks=$(tree_ticks)
    while [ $SECONDS -lt $deadline ]; do
      sleep 0.3
      window_shot still-b "$b"
      if ! same_picture "$a" "$b" "$fuzz"; then
        last="pictures differ after $shots the same"
        break
      fi
      shots=$((shots + 1))
      last="$shots the same while the game used $(($(tree_ticks) - ticks)) ticks"
      if [ $shots -ge 3 ] && [ $(($(tree_ticks) - ticks)) -ge "$need" ]; then return 0; fi
    done
  done
}

# Repeats a command until `count` lines matching `pattern` have come since:
# a fade drops input, and on a busy machine it ends late.
#   act_until PATTERN COUNT WHAT COMMAND [ARGUMENTS...]
act_until() {
  local pattern=$1 count=$2 what=$3 mark deadline
  shift 3
  mark=$(log_lines)
  for _ in $(seq "$act_tries"); do
    "$@"
    deadline=$((SECONDS + 8))
    while [ $SECONDS -lt $deadline ]; do
      alive || fail "the game exited while waiting for '$pattern'"
      [ "$(lines_since "$mark" "$pattern")" -ge "$count" ] && return 0
      sleep 0.2
    done
  done
  fail "$what brought no '$pattern'"
}

# Taps a design point until `count` lines matching `pattern` have come since.
tap_until() { act_until "$3" "$4" "tapping $1,$2" click_at "$1" "$2"; }

# Title -> stage select: the tap builds the select screen's 31 boards; waits
# until the 2-second fade is over (the screen holds still).
to_select() {
  tap_until 960 540 'getStageItem' 31
  wait_still 180
}

# Stage select -> stage 0: a short tap on the board under the marker; the
# gauge logs from the start of the fade in. What comes next waits for the
# play layer to answer (touches are dropped while the fade runs).
to_play() {
  tap_until 1344 216 "$GAUGE" 1
}

# Play: presses the right half until the play layer answers ("migi"); touches
# are dropped while a fade still runs.
press_right() {
  local mark
  mark=$(log_lines)
  move_to 1600 540
  local deadline=$((SECONDS + 120))
  while [ $SECONDS -lt $deadline ]; do
    xdotool mousedown 1
    sleep 0.5
    if [ "$(lines_since "$mark" '^migi$')" -gt 0 ]; then return 0; fi
    xdotool mouseup 1
    sleep 0.2
  done
  fail "the play layer never took the press on the right half"
}

# Holds right until the goal (stage 0 is walked straight with dryness left).
to_result() {
  local mark
  mark=$(log_lines)
  press_right
  wait_for_log 'G--------O---------A--------L' "$mark" 1 180
  xdotool mouseup 1
}

# Minimising under X: the window manager unmaps an iconified window and maps
# it again on restore, giving it the focus; SDL reports the unmapping as
# minimised and the mapping as restored. Xvfb runs no window manager (an
# iconify request would go unanswered), so do its part here.
minimise() { xdotool windowunmap --sync "$window"; }
restore() { xdotool windowmap --sync "$window" windowfocus --sync "$window"; }

# Processor time of the whole game process (every thread) in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

# Waits until the game sleeps: under 5% of a core over half a second.
idle() {
  local c
  c=$(cpu_percent 0.5)
  why="${c}% of a core"
  awk -v c="$c" 'BEGIN { exit !(c < 5) }'
}
wait_for_idle() { wait_until "$1" "rest" idle; }

# Percent of one core used by the game over the next `seconds`.
cpu_percent() {
  local seconds=$1 t0 t1 c0 c1
  t0=$(date +%s.%N)
  c0=$(cpu_ticks)
  sleep "$seconds"
  t1=$(date +%s.%N)
  c1=$(cpu_ticks)
  awk -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%.1f\n", 100 * c / hz / (t1 - t0) }'
}

# Closes the window the way a window manager's close button does and
# expects a clean exit: code 0 and no sanitizer report in the log (the
# sanitizer's leak check at exit takes a while on a busy machine).
# The interpreter behind python3, asked once: a version manager's shim in
# front of it (pyenv's) takes seconds a call on a busy machine.
python=""
close_window() {
  [ -n "$python" ] || python=$(python3 -c 'import sys; print(sys.executable)')
  "$python" "$e2e_dir/close_window.py" "$1"
}

close_game() {
  close_window "$window"
  wait_until 90 "exit after the window closed" exited
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "exit code $status after closing the window"
  if grep -q 'Sanitizer\|runtime error:' "$log"; then fail "a sanitizer report in $log"; fi
}
