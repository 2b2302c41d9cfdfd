#pragma once
#include <SDL_rect.h>

#include "cocos2d/GLView.h" // ResolutionPolicy
#include "cocos2d/Geometry.h"

namespace cocos2d {

// Engine internal: where the design area (design points, y up) lands on an
// output of whole pixels (y down). SHOW_ALL scales uniformly and centres the
// area at whole-pixel offsets, leaving bars on two sides when the shapes
// differ; EXACT_FIT stretches it over the whole output. A plain value,
// recomputed whenever the output or the design changes.
struct Letterbox {
    Size designSize;               // design points
    SDL_Rect viewport{0, 0, 0, 0}; // the shown design area, output pixels
    float scaleX = 1.0f;           // output pixels per design point
    float scaleY = 1.0f;

    // The mapping of `designSize` onto an output of `outputWidth` ×
    // `outputHeight` pixels. A design side below 1 point counts as 1.
    static Letterbox fit(const Size& designSize, ResolutionPolicy policy, int outputWidth, int outputHeight);

    // A design coordinate → output pixels, unrounded.
    float toOutputX(float designX) const { return static_cast<float>(viewport.x) + designX * scaleX; }
    float toOutputY(float designY) const {
        return static_cast<float>(viewport.y) + (designSize.height - designY) * scaleY;
    }
    // An output pixel position → design point with y down (touch input).
    Vec2 toView(float pixelX, float pixelY) const;
    // The output pixel showing a design point (y up); a point outside the
    // design area gives the nearest pixel of its edge.
    SDL_Point pixelAt(const Vec2& designPoint) const;
};

} // namespace cocos2d
