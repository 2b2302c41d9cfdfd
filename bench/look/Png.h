#pragma once
// Reads a whole PNG file as straight RGBA, rows from the top, for the look
// programs (the frames they compare, the pictures they measure).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "cocos2d/testing/Headless.h"

namespace look {

// False (and `image` untouched) when the file cannot be read.
inline bool loadPng(const std::string& path, cocos2d::testing::Image& image) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return false;
    image.width = rgba->w;
    image.height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    image.rgba.resize(rowBytes * static_cast<std::size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + rowBytes, image.rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes) * y);
    }
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace look
