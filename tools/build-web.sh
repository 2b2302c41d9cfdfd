#!/usr/bin/env bash
# Builds the browser game here on Debian with Debian's Emscripten into
# build/web/: the page (index.html, page.js, manifest.webmanifest, icons/),
# puddlestep.js, puddlestep.wasm and puddlestep.data (the resources,
# packed), to be served by any web server
# (tools/serve-web.sh serves it on this machine).
#   tools/build-web.sh [--write-checks | --fetch-only]
# SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and FreeType are built for
# WebAssembly, as static libraries, from Debian's own source packages of the
# versions the Linux build links, once per user, into the cache folder
# ${XDG_CACHE_HOME:-~/.cache}/puddlestep/web/<name>-<version>-<key>, keyed as
# the Windows build's are (tools/debian-libraries.sh). Nothing is fetched but
# Debian's source packages: Emscripten's "ports" of these libraries, which
# download their sources, are never used.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
web=$root/build/web
deps=${XDG_CACHE_HOME:-$HOME/.cache}/puddlestep/web
toolchain=$root/cmake/emscripten-web.cmake
jobs=${PUDDLESTEP_JOBS:-2}

say() { echo "build-web: $*" >&2; }

tools/setup-debian.sh --web

# Emscripten's JavaScript optimiser needs acorn, which Debian installs for
# its own node only; another node (a newer one from elsewhere) finds it
# through NODE_PATH.
if ! node -e 'require("acorn")' >/dev/null 2>&1; then
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
fi

# --- the libraries ------------------------------------------------------------

# What a built library depends on besides its own source and options: the
# toolchain files and Emscripten's and its compiler's versions.
emscripten_root=$(em-config EMSCRIPTEN_ROOT)
toolchain_key="toolchain $(cat "$toolchain" "$emscripten_root/cmake/Modules/Platform/Emscripten.cmake" | sha1sum | cut -c1-12)"
# sed, not head, takes the first line: it reads to the end, where head could
# close the pipe before emcc has written all, and pipefail would end the
# script.
toolchain_key+=" $(emcc --version | sed -n 1p)"

# shellcheck source=tools/debian-libraries.sh
. tools/debian-libraries.sh

# Each check of a library's configure is a compile and link with Emscripten,
# over a second each, one after the other: SDL2's 159 took seven minutes.
# They are answered from tools/web-checks/ (see debian-libraries.sh);
# `tools/build-web.sh --write-checks` writes the answers anew.
checks=$root/tools/web-checks
write_checks=0
if [ "${1:-}" = "--write-checks" ]; then write_checks=1; fi

configure_library() {
  local src=$1 build=$2 prefix=$3
  shift 3
  checks_preload
  emcmake cmake "${preload[@]}" -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DPUDDLESTEP_WEB_PREFIXES="$(prefix_list)" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" || return 1
  checks_record "$build"
}

# --fetch-only: Debian's sources of the libraries alone, unpacked where this
# build and the Windows build find them (the test command fetches them while
# its first builds keep the processor busy).
if [ "${1:-}" = "--fetch-only" ]; then
  for package in libfreetype-dev libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev; do
    unpacked=$(fetch_source "$(source_of "$package")")
    say "$unpacked"
  done
  exit 0
fi

mkdir -p "$web"
lock_cache
build_library FreeType "$(source_of libfreetype-dev)" "${FREETYPE_OPTIONS[@]}"
# SDL's own Emscripten backends (canvas, WebGL, Web Audio, the gamepad API),
# without threads: the page then needs no cross-origin isolation, and the
# engine decodes pictures on the main thread.
build_library SDL2 "$(source_of libsdl2-dev)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
build_library SDL2_image "$(source_of libsdl2-image-dev)" "${SDL2_IMAGE_BACKEND[@]}" "${SDL2_IMAGE_FORMATS[@]}"
build_library SDL2_mixer "$(source_of libsdl2-mixer-dev)" "${SDL2_MIXER_OPTIONS[@]}"
build_library SDL2_ttf "$(source_of libsdl2-ttf-dev)" "${SDL2_TTF_OPTIONS[@]}"
# Every source is unpacked and every library built: the rest only reads them.
unlock_cache

# --- the game -----------------------------------------------------------------

game_build=$web/build
launcher=()
# The cache hashes paths under this checkout relative to it: another
# checkout of the same sources (the release's) finds what this one compiled.
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$root
fi
say "building the game"
started=$SECONDS
emcmake cmake -S . -B "$game_build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPUDDLESTEP_WEB_PREFIXES="$(prefix_list)" \
  -DCMAKE_BUILD_TYPE=Release -DPUDDLESTEP_TESTS=OFF -DPUDDLESTEP_BENCH=OFF \
  "${launcher[@]}" >"$web/build.log" 2>&1 || { tail -n 30 "$web/build.log" >&2; exit 1; }
cmake --build "$game_build" --target puddlestep -j"$jobs" >>"$web/build.log" 2>&1 ||
  { tail -n 40 "$web/build.log" >&2; exit 1; }
say "built the game in $((SECONDS - started)) s"

# --- the page -----------------------------------------------------------------

page=(index.html page.js manifest.webmanifest icons puddlestep.js puddlestep.wasm puddlestep.data)
for file in "${page[@]}"; do
  rm -rf "${web:?}/$file"
  cp -r "$game_build/bin/$file" "$web/$file"
done
say "$web: $(cd "$web" && du -csk "${page[@]}" | tail -n 1 | cut -f1) KB (tools/serve-web.sh serves it)"
