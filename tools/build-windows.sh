#!/usr/bin/env bash
# Cross-builds the Windows game here on Debian and packs it as
# build/windows/Puddlestep-win64.zip (puddlestep.exe, the SDL DLLs, the
# resources and every licence).
#   tools/build-windows.sh [--write-checks]
# SDL2, SDL2_image, SDL2_mixer and SDL2_ttf (with FreeType) are built with
# MinGW-w64 from Debian's own source packages of the versions the Linux
# build links, once per user, into the cache folder
# ${XDG_CACHE_HOME:-~/.cache}/puddlestep/windows/<name>-<version>-<key>. The
# key covers the source version, the build options, the libraries built
# before and the toolchain (its file and the compiler's version), never the
# checkout's folder: every checkout of the same sources reuses them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
win=$root/build/windows
deps=${XDG_CACHE_HOME:-$HOME/.cache}/puddlestep/windows
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=${PUDDLESTEP_JOBS:-2}

say() { echo "build-windows: $*" >&2; }

tools/setup-debian.sh --windows

# --- the libraries ------------------------------------------------------------

# What a built library depends on besides its own source and options: the
# toolchain file and the cross compilers' versions.
toolchain_key="toolchain $(sha1sum <"$toolchain" | cut -c1-12)"
# The first line by sed, which reads to the end (head may close the pipe
# early, and pipefail would end the script).
toolchain_key+=" $(x86_64-w64-mingw32-gcc-posix --version | sed -n 1p)"
toolchain_key+=" $(x86_64-w64-mingw32-g++-posix --version | sed -n 1p)"

# shellcheck source=tools/debian-libraries.sh
. tools/debian-libraries.sh

# The configure checks' answers: tools/windows-checks/ (see
# debian-libraries.sh); `tools/build-windows.sh --write-checks` writes them
# anew.
checks=$root/tools/windows-checks
write_checks=0
if [ "${1:-}" = "--write-checks" ]; then write_checks=1; fi

configure_library() {
  local src=$1 build=$2 prefix=$3
  shift 3
  checks_preload
  cmake "${preload[@]}" -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DPUDDLESTEP_WINDOWS_PREFIXES="$(prefix_list)" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" ||
    return 1
  checks_record "$build"
}

mkdir -p "$win"
lock_cache
# FreeType goes into SDL2_ttf.dll.
build_library FreeType "$(source_of libfreetype-dev)" -DBUILD_SHARED_LIBS=OFF "${FREETYPE_OPTIONS[@]}"
build_library SDL2 "$(source_of libsdl2-dev)" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
# Windows' own decoders (WIC) stay out: every platform reads PNG the same way.
build_library SDL2_image "$(source_of libsdl2-image-dev)" "${SDL2_IMAGE_BACKEND[@]}" -DSDL2IMAGE_BACKEND_WIC=OFF \
  "${SDL2_IMAGE_FORMATS[@]}"
build_library SDL2_mixer "$(source_of libsdl2-mixer-dev)" "${SDL2_MIXER_OPTIONS[@]}"
build_library SDL2_ttf "$(source_of libsdl2-ttf-dev)" "${SDL2_TTF_OPTIONS[@]}"
# Every source is unpacked and every library built: the rest only reads them.
unlock_cache

# --- the game -----------------------------------------------------------------

game_build=$win/build
launcher=()
# The cache hashes paths under this checkout relative to it: another
# checkout of the same sources (the release's) finds what this one compiled.
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$root
fi
say "building the game"
started=$SECONDS
cmake -S . -B "$game_build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPUDDLESTEP_WINDOWS_PREFIXES="$(prefix_list)" \
  -DCMAKE_BUILD_TYPE=Release -DPUDDLESTEP_TESTS=OFF -DPUDDLESTEP_BENCH=OFF -DPUDDLESTEP_WINDOWS_TESTS=ON \
  "${launcher[@]}" >"$win/build.log" 2>&1 || { tail -n 30 "$win/build.log" >&2; exit 1; }
cmake --build "$game_build" -j"$jobs" >>"$win/build.log" 2>&1 || { tail -n 40 "$win/build.log" >&2; exit 1; }
say "built the game in $((SECONDS - started)) s"

# --- the zip ------------------------------------------------------------------

stage=$win/Puddlestep
rm -rf "$stage" "$win/Puddlestep-win64.zip"
mkdir -p "$stage/licenses"
cp "$game_build/bin/puddlestep.exe" "$stage/"
for prefix in "${prefixes[@]}"; do
  if [ -d "$prefix/bin" ]; then find "$prefix/bin" -maxdepth 1 -name '*.dll' -exec cp {} "$stage/" \;; fi
done
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll
cp -RL resources "$stage/resources"
cp LICENSE "$stage/LICENSE.txt"

# Every library inside the program or its DLLs, with its upstream licence and
# Debian's full copyright record of the source it was built from (which
# names the bundled stb_image, miniz and dr_mp3 as well).
licence() {
  local name=$1 pinned=$2 upstream_file=$3 src
  src=$(fetch_source "$pinned")
  cp "$src/$upstream_file" "$stage/licenses/$name.txt"
  cp "$src/debian/copyright" "$stage/licenses/$name-copyright.txt"
}
licence SDL2 "$(source_of libsdl2-dev)" LICENSE.txt
licence SDL2_image "$(source_of libsdl2-image-dev)" LICENSE.txt
licence SDL2_mixer "$(source_of libsdl2-mixer-dev)" LICENSE.txt
licence SDL2_ttf "$(source_of libsdl2-ttf-dev)" LICENSE.txt
# FreeType is used under its FreeType License (the FTL), one of its two.
licence FreeType "$(source_of libfreetype-dev)" docs/FTL.TXT
# The MinGW-w64 runtime and winpthreads, and GCC's libgcc and libstdc++
# (under the GCC Runtime Library Exception), are linked into the program.
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licenses/mingw-w64-runtime-copyright.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/gcc-runtime-copyright.txt"
# stb's picture resizer is compiled into the program (MIT or public domain).
cp /usr/share/doc/libstb-dev/copyright "$stage/licenses/stb-copyright.txt"

# Unzipped anywhere it must run: every DLL the program or a shipped DLL
# imports is either shipped or part of Windows.
system_dlls=(advapi32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 setupapi shell32 user32 version winmm)
for binary in "$stage"/*.exe "$stage"/*.dll; do
  while read -r dll; do
    lower=${dll,,}
    if [[ " ${system_dlls[*]} " != *" ${lower%.dll} "* ]] && [ ! -f "$stage/$dll" ]; then
      echo "build-windows: $(basename "$binary") needs $dll, which is neither shipped nor part of Windows" >&2
      exit 1
    fi
  done < <(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
done

(cd "$win" && zip -q -r -9 -X Puddlestep-win64.zip Puddlestep)
say "$win/Puddlestep-win64.zip: $(du -k "$win/Puddlestep-win64.zip" | cut -f1) KB"
