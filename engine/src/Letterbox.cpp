/*
 * Maps the design area onto an output of whole pixels and converts coordinates between the two.
 * fit chooses the per-axis scales and the viewport rectangle, and toView and pixelAt only read
 * those fields. A Letterbox is therefore meaningful only after fit has filled it.
 */
#include "Letterbox.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

namespace {

// Clamps value into the `length` pixels that start at `first`; a length of 0 or below narrows the
// range to `first` alone, so std::clamp never gets a high bound below its low one.
int clampInto(int value, int first, int length) { return std::clamp(value, first, first + std::max(length - 1, 0)); }

} // namespace

Letterbox Letterbox::fit(const Size& designSize, ResolutionPolicy policy, int outputWidth, int outputHeight) {
    Letterbox box;
    box.designSize = designSize;
    // Each design side is floored at 1 so the divisions below never divide by zero.
    const float designW = std::max(designSize.width, 1.0f);
    const float designH = std::max(designSize.height, 1.0f);
    const float outputW = static_cast<float>(outputWidth);
    const float outputH = static_cast<float>(outputHeight);
    if (policy == ResolutionPolicy::EXACT_FIT) {
        box.scaleX = outputW / designW;
        box.scaleY = outputH / designH;
        box.viewport = SDL_Rect{0, 0, outputWidth, outputHeight};
        return box;
    }
    // SHOW_ALL takes the smaller ratio so the whole design fits. Design 480×320 on 1000×500 gives
    // ratios 2.083 and 1.5625, scale 1.5625, shown 750×500, viewport x 125: bars of 125 pixels
    // left and right.
    const float scale = std::min(outputW / designW, outputH / designH);
    box.scaleX = scale;
    box.scaleY = scale;
    const int shownW = static_cast<int>(std::lround(designW * scale));
    const int shownH = static_cast<int>(std::lround(designH * scale));
    // Whole-pixel offsets keep the bars crisp.
    box.viewport = SDL_Rect{(outputWidth - shownW) / 2, (outputHeight - shownH) / 2, shownW, shownH};
    return box;
}

Vec2 Letterbox::toView(float pixelX, float pixelY) const {
    return Vec2((pixelX - static_cast<float>(viewport.x)) / scaleX, (pixelY - static_cast<float>(viewport.y)) / scaleY);
}

SDL_Point Letterbox::pixelAt(const Vec2& designPoint) const {
    const int x = viewport.x + static_cast<int>(std::floor(designPoint.x * scaleX));
    // Design y grows upward and pixel y downward, so the distance below the design top is what
    // gets scaled.
    const int y = viewport.y + static_cast<int>(std::floor((designSize.height - designPoint.y) * scaleY));
    return SDL_Point{clampInto(x, viewport.x, viewport.w), clampInto(y, viewport.y, viewport.h)};
}

} // namespace cocos2d
