# The answers of this library's configure checks for a cross build,
# preloaded by the build script (written by its --write-checks) when
# the key is the build's own (tools/debian-libraries.sh).
# key: libsdl2-image=2.6.3+dfsg-1 -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF against freetype-2.12.1+dfsg sdl2-2.26.5+dfsg toolchain 91a4b936c454 x86_64-w64-mingw32-gcc-posix (GCC) 12-posix x86_64-w64-mingw32-g++-posix (GCC) 12-posix
set(HAVE_WL_NO_UNDEFINED "1" CACHE INTERNAL "")
