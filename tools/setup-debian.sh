#!/usr/bin/env bash
# Installs the Debian packages Puddlestep needs.
#   tools/setup-debian.sh          what building and playing needs
#   tools/setup-debian.sh --test   that, plus the tests, fuzzing, lint and
#                                  end-to-end tools
#   tools/setup-debian.sh --release  what the release command needs besides
#                                  the Windows build's own (the Debian
#                                  packaging tools)
#   tools/setup-debian.sh --windows  what building, playing and testing the
#                                  Windows game needs (cross compiler, the
#                                  Linux SDL2 packages whose sources it
#                                  builds, Wine, Xvfb and the window tools)
#   tools/setup-debian.sh --web    what building the browser game needs
#                                  (Emscripten, the Linux SDL2 packages
#                                  whose sources it builds, Chromium and
#                                  python3 to serve and look at the page)
#                                  and its tests (python3-websocket for
#                                  the DevTools client, ImageMagick)
# Only what is missing is installed; runs apt-get as root or through sudo.
set -euo pipefail

play=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libstb-dev
)
test=(
  libgtest-dev libbenchmark-dev ccache
  clang libclang-rt-14-dev clang-format clang-tidy shellcheck
  xvfb xauth xdotool imagemagick python3
  openbox wmctrl x11-utils
  desktop-file-utils appstream gettext
  debhelper dpkg-dev lintian debootstrap
)
release=(
  debhelper dpkg-dev
)
windows=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix dpkg-dev zip
  wine64 wine xvfb xauth xdotool imagemagick python3
)
# Emscripten depends on binaryen and node-acorn; named here as well because
# the build calls them directly (wasm-opt, and acorn through NODE_PATH when
# the machine's node is not Debian's).
web=(
  emscripten binaryen node-acorn dpkg-dev
  chromium python3
  python3-websocket imagemagick
)

case "${1:-}" in
  "") packages=("${play[@]}") ;;
  --test) packages=("${play[@]}" "${test[@]}") ;;
  --release) packages=("${play[@]}" "${release[@]}") ;;
  --windows) packages=("${play[@]}" "${windows[@]}") ;;
  --web) packages=("${play[@]}" "${web[@]}") ;;
  *)
    echo "usage: tools/setup-debian.sh [--test | --release | --windows | --web]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup-debian: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi

echo "setup-debian: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
