/*
 * Builds, for one frame, the output's shown area and a wider near area in design points, plus the
 * pixel scale between them. `drawn` and `soon` then sort each recorded picture as shown, near or
 * away and store its covered size in output pixels. When the viewport or its mapping is empty,
 * `showing_` stays false and every record is dropped. While a ClippedContent lives, a picture off
 * the shown area counts as away.
 */
#include "FramePlan.h"

#include <algorithm>
#include <cmath>

#include "EngineAccess.h"
#include "SdlRenderer.h"
#include "TextureBackend.h"

namespace cocos2d {

namespace {

// How far beyond the shown area, in shown widths and heights, pictures count
// as near: what scrolls or turns in at a quick pace still arrives some
// frames after it is first planned.
constexpr float NEAR_MARGIN = 0.5f;

// Strict comparisons: rectangles that only share an edge do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
    return a.getMaxX() > b.getMinX() && a.getMinX() < b.getMaxX() && a.getMaxY() > b.getMinY() &&
           a.getMinY() < b.getMaxY();
}

} // namespace

FramePlan::FramePlan(const SdlRenderer& output) {
    const SDL_Rect& viewport = output.viewport();
    if (viewport.w <= 0 || viewport.h <= 0) return;
    const auto left = static_cast<float>(viewport.x);
    const auto top = static_cast<float>(viewport.y);
    const Vec2 topLeft = output.pixelToView(left, top);
    const Vec2 bottomRight =
        output.pixelToView(left + static_cast<float>(viewport.w), top + static_cast<float>(viewport.h));
    // A mapping that flips or collapses the area leaves the plan empty, as an empty viewport does.
    if (bottomRight.x <= topLeft.x || bottomRight.y <= topLeft.y) return;
    showing_ = true;
    shown_ = Rect(topLeft.x, 0.0f, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    const float marginX = shown_.size.width * NEAR_MARGIN;
    const float marginY = shown_.size.height * NEAR_MARGIN;
    near_ = Rect(shown_.getMinX() - marginX, shown_.getMinY() - marginY, shown_.size.width + 2.0f * marginX,
                 shown_.size.height + 2.0f * marginY);
    // A 1920-pixel viewport showing 960 design points gives 2 pixels per point.
    scaleX_ = static_cast<float>(viewport.w) / shown_.size.width;
    scaleY_ = static_cast<float>(viewport.h) / shown_.size.height;
}

FramePlan::Place FramePlan::placeOf(const Rect& box) const {
    // Mirrored draws have negative sides: origin x 10 and width -4 become left 6 and width 4.
    const float left = std::min(box.origin.x, box.origin.x + box.size.width);
    const float bottom = std::min(box.origin.y, box.origin.y + box.size.height);
    const Rect normal(left, bottom, std::fabs(box.size.width), std::fabs(box.size.height));
    if (overlaps(normal, shown_)) return Place::SHOWN;
    // Inside a clipper only what is shown counts, so the near margin is never consulted there.
    if (clipped_) return Place::AWAY;
    return overlaps(normal, near_) ? Place::NEAR : Place::AWAY;
}

void FramePlan::drawn(Texture2D& texture, const Rect& box) { record(texture, box, false); }

void FramePlan::soon(Texture2D& texture, const Rect& box) { record(texture, box, true); }

void FramePlan::record(Texture2D& texture, const Rect& box, bool hinted) {
    if (!showing_) return;
    const float width = std::fabs(box.size.width) * scaleX_;
    const float height = std::fabs(box.size.height) * scaleY_;
    // The negated tests also drop NaN sizes along with zero ones.
    if (!(width > 0.0f) || !(height > 0.0f)) return;
    Place place = placeOf(box);
    // A hint off the near area is dropped, and one on the shown area is demoted to NEAR, since it
    // is not drawn this frame.
    if (hinted) {
        if (place == Place::AWAY) return;
        place = Place::NEAR;
    }
    pictures_.push_back({EngineAccess::backend(texture), width, height, place});
}

} // namespace cocos2d
