# The answers of this library's configure checks for a cross build,
# preloaded by the build script (written by its --write-checks) when
# the key is the build's own (tools/debian-libraries.sh).
# key: libsdl2-ttf=2.20.1+dfsg-2 -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF against freetype-2.12.1+dfsg sdl2-2.26.5+dfsg sdl2-image-2.6.3+dfsg sdl2-mixer-2.6.2+dfsg toolchain 91a4b936c454 x86_64-w64-mingw32-gcc-posix (GCC) 12-posix x86_64-w64-mingw32-g++-posix (GCC) 12-posix
set(LIBC_IS_GLIBC "" CACHE INTERNAL "")
