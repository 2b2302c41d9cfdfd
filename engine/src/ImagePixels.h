#pragma once
#include <string>

#include "SdlHandles.h"

namespace cocos2d {

// Engine internal: the work on one picture's pixels that may run on any
// thread (a decoding worker or the main thread). Touches no shared state.
class ImagePixels {
public:
    ImagePixels() = delete;

    // The file decoded whole, then shrunk to `width` × `height` pixels when
    // that is smaller than the file's own size (an area filter over
    // alpha-weighted colours, so transparent pixels lend no colour to the
    // edges). Null on failure, with SDL_image's reason in `error`.
    static sdl::SurfacePtr decode(const std::string& file, int width, int height, std::string& error);

    // `source` filtered down to `width` × `height` (each at most its own
    // size) as 32-bit RGBA; null when SDL cannot convert it.
    static sdl::SurfacePtr shrink(SDL_Surface& source, int width, int height);

    // Every pixel fully opaque: such an image needs no blending when drawn
    // at full opacity.
    static bool everyPixelOpaque(SDL_Surface& surface);
    // The largest rectangle of fully opaque pixels, in pixels; empty when
    // the picture is small or has none worth drawing apart from the rest.
    static SDL_Rect opaqueCore(SDL_Surface& surface);
};

} // namespace cocos2d
