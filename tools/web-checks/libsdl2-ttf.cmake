# The answers of this library's configure checks for a cross build,
# preloaded by the build script (written by its --write-checks) when
# the key is the build's own (tools/debian-libraries.sh).
# key: libsdl2-ttf=2.20.1+dfsg-2 -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF against freetype-2.12.1+dfsg sdl2-2.26.5+dfsg sdl2-image-2.6.3+dfsg sdl2-mixer-2.6.2+dfsg toolchain f38c6dbec710 emcc (Emscripten gcc/clang-like replacement + linker emulating GNU ld) 3.1.6 ()
set(LIBC_IS_GLIBC "" CACHE INTERNAL "")
