# Sourced by the cross builds (tools/build-windows.sh, tools/build-web.sh):
# Debian's source packages of the libraries the Linux build links, and their
# builds for another platform, cached once per user. The sourcing script
# sets, before calling anything here:
#   deps           the cache folder of its platform
#   jobs           parallel jobs of a library's build
#   toolchain_key  what the libraries depend on besides their sources and
#                  options: the toolchain's files and compilers' versions
#   say            a function that prints one line of progress
# and defines configure_library (see build_library).
# shellcheck shell=bash
# deps, jobs and toolchain_key come from the sourcing script (above).
# shellcheck disable=SC2154

# What the game needs of each library, the same on every platform; a platform
# adds only what is its own (shared or static, its own backends). The order
# is part of each library's cache key. Read by the sourcing scripts, which
# the linter does not follow back here.
# shellcheck disable=SC2034
# The game's one TrueType font needs none of FreeType's optional compressors
# or HarfBuzz.
FREETYPE_OPTIONS=(-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON
  -DFT_DISABLE_BROTLI=ON)
# PNG (and PNG saving, for the tests' pictures) through the bundled stb_image
# and miniz; no other format is read. A platform's own decoders go between
# the two lists.
SDL2_IMAGE_BACKEND=(-DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON)
SDL2_IMAGE_FORMATS=(-DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF)
# MP3 through the bundled dr_mp3 (WAVE is built in); no other codec.
SDL2_MIXER_OPTIONS=(-DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON)
SDL2_TTF_OPTIONS=(-DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF)

# A library's configure checks (SDL2 has 159), each a compile and link, one
# after the other, depend only on the source, the options, the libraries
# built before and the toolchain (checks_key). Their answers are kept in
# $checks/<source package>.cmake and preloaded into the configure when
# written for exactly that key; for any other key the library checks anew.
# The sourcing script sets `checks` (the folder) and `write_checks` (1: run
# every check and write the answers; with an empty XDG_CACHE_HOME, so that
# every library is configured). Messages go to fd 3, the script's stderr:
# the configure's own output goes to the library's log.
exec 3>&2

# checks_preload: sets `preload` to the configure's options that preload the
# answers, if they fit.
checks_preload() {
  local answers=$checks/$library_source.cmake
  preload=()
  [ "$write_checks" -eq 0 ] || return 0
  if [ -f "$answers" ] && [ "$(sed -n 's/^# key: //p' "$answers")" = "$checks_key" ]; then
    preload=(-C "$answers")
  else
    say "no answers for $library_source's checks with this toolchain: every check runs" 2>&3
  fi
}

# checks_record BUILD: with write_checks, writes the answers of the build
# folder's configure: the cache entries of type INTERNAL but CMake's own
# and its bookkeeping.
checks_record() {
  [ "$write_checks" -eq 1 ] || return 0
  local answers=$checks/$library_source.cmake
  mkdir -p "$checks"
  {
    echo "# The answers of this library's configure checks for a cross build,"
    echo "# preloaded by the build script (written by its --write-checks) when"
    echo "# the key is the build's own (tools/debian-libraries.sh)."
    echo "# key: $checks_key"
    sed -n 's/^\([A-Za-z][A-Za-z0-9_]*\):INTERNAL=\(.*\)$/\1 \2/p' "$1/CMakeCache.txt" |
      grep -Ev '^(CMAKE_|FIND_PACKAGE_MESSAGE_DETAILS_)' |
      while read -r name value; do
        # Quoted for CMake, where a backslash, a quote or a dollar means more.
        value=${value//\\/\\\\}
        value=${value//\"/\\\"}
        value=${value//\$/\\\$}
        printf 'set(%s "%s" CACHE INTERNAL "")\n' "$name" "$value"
      done
  } >"$answers"
  say "wrote $answers" 2>&3
}

# "<source package>=<version>" of the library behind an installed -dev package:
# a cross build takes exactly the sources of what the Linux build links.
source_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# apt-get source needs source entries; they go beside the binary ones of the
# same archives (deb822 files get "deb-src" on their Types line, one-line
# files a deb-src copy of each deb line).
enable_sources() {
  local changed=0 file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    if grep -q '^Types:[[:space:]]*deb[[:space:]]*$' "$file"; then
      as_root sed -i 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb deb-src/' "$file"
      changed=1
    fi
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    if grep -q '^deb ' "$file" && ! grep -q '^deb-src ' "$file"; then
      sed -n 's/^deb /deb-src /p' "$file" | as_root tee -a "$file" >/dev/null
      changed=1
    fi
  done
  if [ "$changed" -eq 1 ]; then
    say "enabled the source entries of the configured archives"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  fi
}

# Unpacks the Debian source (with Debian's patches applied) of `pkg=version`
# into the sources folder every platform shares (beside $deps) and prints
# the folder; a new Debian revision is fetched anew. Runs in a subshell
# ($(fetch_source ...)): its lock ends with it.
fetch_source() {
  local pinned=$1 name=${1%%=*} version=${1#*=} upstream sources
  upstream=${version#*:}
  upstream=${upstream%-*}
  sources=$(dirname "$deps")/src
  mkdir -p "$sources"
  # Another platform's build may be fetching the same source.
  exec {sources_lock}>"$sources/.lock"
  flock "$sources_lock"
  local folder=$sources/$name-$upstream download=$sources/download-$name
  if [ ! -f "$folder/.unpacked" ] || [ "$(cat "$folder/.unpacked")" != "$pinned" ]; then
    if ! apt-cache showsrc "$name" 2>/dev/null | grep -qx "Version: $version"; then enable_sources; fi
    rm -rf "$folder" "$download"
    mkdir -p "$download"
    (cd "$download" && { apt-get source -qq "$pinned" 2>&1 >/dev/null | grep -v "unsandboxed" >&2 || true; })
    if [ ! -d "$download/$name-$upstream" ]; then
      say "cannot fetch the source of $pinned (is that version still in the configured archives?)"
      exit 1
    fi
    mv "$download/$name-$upstream" "$folder"
    rm -rf "$download"
    echo "$pinned" >"$folder/.unpacked"
  fi
  echo "$folder"
}

# The folders of the libraries built so far, in order.
prefixes=()
# Joined with ";" for CMake.
prefix_list() { local IFS=';'; echo "${prefixes[*]}"; }
# The same, as names alone (freetype-2.12.1 ...), which every machine shares.
prefix_names() {
  local prefix names=()
  for prefix in "${prefixes[@]}"; do
    prefix=$(basename "$prefix")
    names+=("${prefix%-*}")
  done
  echo "${names[*]}"
}

# Builds one library with CMake from Debian's source `pkg=version` into
# $deps/<name>-<upstream version>-<key> unless it is there already. The key
# (written out in full in the folder's .built file) is the source, the
# options, the libraries it is built against (their folders, which hold
# their own keys) and the toolchain; .built is written last, so a folder
# without it is a build that did not finish and is built again. The
# platform's `configure_library SOURCE BUILD PREFIX [cmake options...]`
# configures the build folder.
#   build_library NAME SOURCE_PACKAGE=VERSION [cmake options...]
build_library() {
  local name=$1 pinned=$2
  shift 2
  local src folder prefix key
  src=$(fetch_source "$pinned")
  folder=$(basename "$src")
  key="$pinned ${*} against $(prefix_list) $toolchain_key"
  # For configure_library: the source package, and what the library's
  # configure checks depend on, without this machine's cache folder.
  library_source=${pinned%%=*}
  checks_key="$pinned ${*} against $(prefix_names) $toolchain_key"
  prefix=$deps/${folder/#lib/}-$(sha1sum <<<"$key" | cut -c1-12)
  if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$key" ]; then
    prefixes+=("$prefix")
    return 0
  fi
  say "building $name from $pinned into $prefix"
  local started=$SECONDS
  rm -rf "$prefix" "$deps/build/$folder"
  configure_library "$src" "$deps/build/$folder" "$prefix" "$@" >"$deps/build-$folder.log" 2>&1 ||
    { tail -n 30 "$deps/build-$folder.log" >&2; exit 1; }
  if ! { cmake --build "$deps/build/$folder" -j"$jobs" && cmake --install "$deps/build/$folder"; } \
    >>"$deps/build-$folder.log" 2>&1; then
    tail -n 30 "$deps/build-$folder.log" >&2
    exit 1
  fi
  echo "$key" >"$prefix/.built"
  rm -rf "$deps/build/$folder"
  say "built $name in $((SECONDS - started)) s"
  prefixes+=("$prefix")
}

# One build at a time in the cache: another checkout building the same
# libraries waits, then finds them built. Held until `unlock_cache`.
lock_cache() {
  mkdir -p "$deps"
  exec {cache_lock}>"$deps/.lock"
  if ! flock -n "$cache_lock"; then
    say "waiting for another build of the libraries in $deps"
    flock "$cache_lock"
  fi
}
unlock_cache() { flock -u "$cache_lock"; }
