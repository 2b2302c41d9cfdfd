#include "ImagePixels.h"

#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The resize filter's implementation lives in this one source.
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_resize.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace cocos2d {

sdl::SurfacePtr ImagePixels::decode(const std::string& file, int width, int height, std::string& error) {
    sdl::SurfacePtr pixels(IMG_Load(file.c_str()));
    if (pixels == nullptr) {
        error = IMG_GetError();
        return nullptr;
    }
    if (width >= pixels->w && height >= pixels->h) return pixels;
    sdl::SurfacePtr small = shrink(*pixels, width, height);
    if (small == nullptr) error = SDL_GetError();
    return small;
}

sdl::SurfacePtr ImagePixels::shrink(SDL_Surface& source, int width, int height) {
    // Most PNGs decode to these very bytes: read in place, with no copy of
    // a picture that may be the size of the screen.
    sdl::SurfacePtr converted;
    SDL_Surface* rgba = &source;
    if (source.format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(&source) || SDL_HasColorKey(&source)) {
        converted.reset(SDL_ConvertSurfaceFormat(&source, SDL_PIXELFORMAT_RGBA32, 0));
        if (converted == nullptr) return nullptr;
        rgba = converted.get();
    }
    width = SDL_clamp(width, 1, rgba->w);
    height = SDL_clamp(height, 1, rgba->h);
    if (width == rgba->w && height == rgba->h) {
        return converted != nullptr ? std::move(converted) : sdl::SurfacePtr(SDL_DuplicateSurface(&source));
    }
    sdl::SurfacePtr small(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (small == nullptr) return nullptr;
    // The box filter averages every source pixel a target pixel covers:
    // fine detail (the walking figure's outline at a fifth of its size)
    // stays steady from frame to frame instead of shimmering. Colours are
    // weighted by their alpha inside the filter; values stay as stored (no
    // gamma step), as the renderer's own filtering treats them.
    const int done =
        stbir_resize_uint8_generic(static_cast<const unsigned char*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch,
                                   static_cast<unsigned char*>(small->pixels), width, height, small->pitch, 4, 3, 0,
                                   STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr);
    if (done == 0) {
        SDL_SetError("the picture cannot be resized");
        return nullptr;
    }
    return small;
}

SDL_Rect ImagePixels::opaqueCore(SDL_Surface& surface) {
    // Below this a picture is drawn whole: splitting it saves little.
    constexpr int SMALLEST_SIDE = 64;
    SDL_Rect best{0, 0, 0, 0};
    const SDL_PixelFormat& format = *surface.format;
    if (surface.w < SMALLEST_SIDE || surface.h < SMALLEST_SIDE || format.BytesPerPixel != 4 || format.Amask == 0 ||
        SDL_HasColorKey(&surface)) {
        return best;
    }
    if (SDL_LockSurface(&surface) != 0) return best;
    // Row by row, each column's run of opaque pixels ending in that row is
    // a bar; the largest rectangle under the bars, found with a stack, is
    // the largest opaque rectangle ending there.
    // Plain pointers in the loops: a picture is millions of pixels, and the
    // sanitizer build (unoptimised) would otherwise spend most of a stage
    // check in the vector's accessors.
    const int width = surface.w;
    std::vector<int> runStorage(static_cast<std::size_t>(width) + 1, 0); // a bar of 0 past the end empties the stack
    std::vector<int> stackStorage(static_cast<std::size_t>(width) + 1, 0);
    int* const runs = runStorage.data();
    int* const stack = stackStorage.data();
    const auto* rows = static_cast<const std::uint8_t*>(surface.pixels);
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < width; ++x) runs[x] = (row[x] & format.Amask) == format.Amask ? runs[x] + 1 : 0;
        int depth = 0;
        for (int x = 0; x <= width; ++x) {
            while (depth > 0 && runs[stack[depth - 1]] >= runs[x]) {
                const int height = runs[stack[--depth]];
                const int left = depth == 0 ? 0 : stack[depth - 1] + 1;
                const int span = x - left;
                if (span * height > best.w * best.h) best = SDL_Rect{left, y - height + 1, span, height};
            }
            stack[depth++] = x;
        }
    }
    SDL_UnlockSurface(&surface);
    return best;
}

bool ImagePixels::everyPixelOpaque(SDL_Surface& surface) {
    const SDL_PixelFormat& format = *surface.format;
    if (SDL_HasColorKey(&surface)) return false;
    if (format.palette != nullptr) {
        for (int i = 0; i < format.palette->ncolors; ++i) {
            if (format.palette->colors[i].a != SDL_ALPHA_OPAQUE) return false;
        }
        return true;
    }
    if (format.Amask == 0) return true;
    if (format.BytesPerPixel != 4) return false; // rare; drawn blended to be safe
    if (SDL_LockSurface(&surface) != 0) return false;
    bool opaque = true;
    const auto* rows = static_cast<const std::uint8_t*>(surface.pixels);
    for (int y = 0; y < surface.h && opaque; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            if ((row[x] & format.Amask) != format.Amask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(&surface);
    return opaque;
}

} // namespace cocos2d
