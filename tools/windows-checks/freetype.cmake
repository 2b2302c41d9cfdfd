# The answers of this library's configure checks for a cross build,
# preloaded by the build script (written by its --write-checks) when
# the key is the build's own (tools/debian-libraries.sh).
# key: freetype=2.12.1+dfsg-5+deb12u4 -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON against  toolchain 91a4b936c454 x86_64-w64-mingw32-gcc-posix (GCC) 12-posix x86_64-w64-mingw32-g++-posix (GCC) 12-posix
