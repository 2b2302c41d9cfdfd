# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix threads).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#         -DPUDDLESTEP_WINDOWS_PREFIXES="<prefix>;<prefix>..."
# PUDDLESTEP_WINDOWS_PREFIXES names the folders the Windows libraries were
# installed to (tools/build-windows.sh builds them); CMake and pkg-config
# look for libraries there and in the MinGW sysroot only, never in the
# host's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)

# try_compile projects read this file too and need the same prefixes.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PUDDLESTEP_WINDOWS_PREFIXES)
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE} ${PUDDLESTEP_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(pkg_config_dirs "")
foreach(prefix IN LISTS PUDDLESTEP_WINDOWS_PREFIXES)
  string(APPEND pkg_config_dirs "${prefix}/lib/pkgconfig:")
endforeach()
# LIBDIR, not PATH: the host's .pc files must not be found at all.
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs}")
unset(ENV{PKG_CONFIG_PATH})

# The C and C++ runtimes and the thread library go into each program and DLL,
# so a player needs no MinGW DLL beside them. The thread library whole: the
# compiler driver names its DLL's import library after everything else, and
# that would win for any thread function not already taken from the archive.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static-libgcc -static-libstdc++ -Wl,-Bstatic,--whole-archive -lwinpthread -Wl,--no-whole-archive,-Bdynamic")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc")

# Windows test programs run under Wine (ctest, add_test).
find_program(WINE_LAUNCHER NAMES wine wine64)
if(WINE_LAUNCHER)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_LAUNCHER})
endif()
