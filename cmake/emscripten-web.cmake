# Builds for the browser (WebAssembly) with Emscripten, through emcmake:
#   emcmake cmake -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten-web.cmake
#                 -DPUDDLESTEP_WEB_PREFIXES="<prefix>;<prefix>..."
# PUDDLESTEP_WEB_PREFIXES names the folders the WebAssembly libraries were
# installed to (tools/build-web.sh builds them); CMake and pkg-config look
# for libraries there and in Emscripten's own sysroot only, never in the
# host's. Emscripten's "ports" (-sUSE_SDL=2 and the like) are never asked
# for: they download their sources at build time.
execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE emscripten_root OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
include(${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)

# try_compile projects read this file too and need the same prefixes.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PUDDLESTEP_WEB_PREFIXES)
# Ahead of the sysroot, whose include/SDL holds Emscripten's own SDL 1.3
# headers.
list(PREPEND CMAKE_FIND_ROOT_PATH ${PUDDLESTEP_WEB_PREFIXES})

set(pkg_config_dirs "")
foreach(prefix IN LISTS PUDDLESTEP_WEB_PREFIXES)
  string(APPEND pkg_config_dirs "${prefix}/lib/pkgconfig:")
endforeach()
# LIBDIR, not PATH: the host's .pc files must not be found at all.
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs}")
unset(ENV{PKG_CONFIG_PATH})
