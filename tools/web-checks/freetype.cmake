# The answers of this library's configure checks for a cross build,
# preloaded by the build script (written by its --write-checks) when
# the key is the build's own (tools/debian-libraries.sh).
# key: freetype=2.12.1+dfsg-5+deb12u4 -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON against  toolchain f38c6dbec710 emcc (Emscripten gcc/clang-like replacement + linker emulating GNU ld) 3.1.6 ()
set(HAVE_FCNTL_H "1" CACHE INTERNAL "")
set(HAVE_UNISTD_H "1" CACHE INTERNAL "")
