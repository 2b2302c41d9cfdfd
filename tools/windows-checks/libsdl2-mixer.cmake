# The answers of this library's configure checks for a cross build,
# preloaded by the build script (written by its --write-checks) when
# the key is the build's own (tools/debian-libraries.sh).
# key: libsdl2-mixer=2.6.2+dfsg-2 -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON against freetype-2.12.1+dfsg sdl2-2.26.5+dfsg sdl2-image-2.6.3+dfsg toolchain 91a4b936c454 x86_64-w64-mingw32-gcc-posix (GCC) 12-posix x86_64-w64-mingw32-g++-posix (GCC) 12-posix
