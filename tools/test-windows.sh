#!/usr/bin/env bash
# Tests the Windows game under Wine in Xvfb:
#   tools/test-windows.sh
# builds the zip (tools/build-windows.sh), runs the Windows platform checks,
# unpacks the zip into a fresh folder whose name is not ASCII and plays the
# whole cycle there with the mouse, as tests/e2e/full_cycle.sh does for the
# Linux program: title -> stage select -> stage 0 -> result -> title, then
# closes the window and expects exit code 0. The screenshots and the game's
# log go to build/windows/e2e. Wine gets its own prefix, build/windows/wine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
win=$root/build/windows

tools/build-windows.sh

export WINEPREFIX=$win/wine WINEARCH=win64
# No Wine diagnostics in the game's log; no offer to install Mono or Gecko.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "test-windows: creating the Wine prefix (once)" >&2
  started=$SECONDS
  wineboot -i >"$win/wineboot.log" 2>&1
  wineserver -w
  echo "test-windows: the Wine prefix took $((SECONDS - started)) s" >&2
fi

echo "test-windows: platform checks" >&2
ctest --test-dir "$win/build" -L windows --no-tests=error --output-on-failure

unpacked="$win/e2e/unpacked/Pf$(printf '\xc3\xbc')tzen $(printf '\xe9\x9b\xa8')"
rm -rf "$win/e2e/unpacked"
mkdir -p "$unpacked"
unzip -q "$win/Puddlestep-win64.zip" -d "$unpacked"

# The game keeps its record where Windows keeps a user's program data; a
# record left by an earlier run would show on the boards and count its tries.
record_folder="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/puddlestep"
rm -rf "$record_folder"

# Wine offers no sound device here: the game has to carry on silently through
# Windows' own audio path, so SDL is left to pick its driver.
SDL_AUDIODRIVER='' PUDDLESTEP_GAME_LAUNCHER=wine PUDDLESTEP_RECORD_FOLDER=$record_folder \
  tests/e2e/full_cycle.sh "$unpacked/Puddlestep/puddlestep.exe" "$win/e2e"
grep -q '^SimpleAudioEngine: no audio device' "$win/e2e/game.log" ||
  { echo "test-windows: the game did not report playing silently" >&2; exit 1; }
wineserver -w
echo "test-windows: passed; screenshots in $win/e2e" >&2
