#include "DecodePlanner.h"

#include <algorithm>
#include <cmath>

#include "EngineAccess.h"
#include "SdlRenderer.h"
#include "TextureBackend.h"

namespace cocos2d {

namespace {

// How far beyond the shown area, in shown widths and heights, pictures are
// decoded ahead: what scrolls or turns in at a quick pace still arrives
// some frames later.
constexpr float NEAR_MARGIN = 0.5f;

bool overlaps(const Rect& a, const Rect& b) {
    return a.getMaxX() > b.getMinX() && a.getMinX() < b.getMaxX() && a.getMaxY() > b.getMinY() &&
           a.getMinY() < b.getMaxY();
}

} // namespace

DecodePlanner::DecodePlanner(SDL_Renderer* sdl, const SdlRenderer& output) : sdl_(sdl), output_(output) {}

void DecodePlanner::plan(Node& scene) {
    const SDL_Rect& viewport = output_.viewport();
    if (viewport.w <= 0 || viewport.h <= 0) return;
    const auto left = static_cast<float>(viewport.x);
    const auto top = static_cast<float>(viewport.y);
    const Vec2 topLeft = output_.pixelToView(left, top);
    const Vec2 bottomRight =
        output_.pixelToView(left + static_cast<float>(viewport.w), top + static_cast<float>(viewport.h));
    if (bottomRight.x <= topLeft.x || bottomRight.y <= topLeft.y) return;
    shown_ = Rect(topLeft.x, 0.0f, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    const float marginX = shown_.size.width * NEAR_MARGIN;
    const float marginY = shown_.size.height * NEAR_MARGIN;
    near_ = Rect(shown_.getMinX() - marginX, shown_.getMinY() - marginY, shown_.size.width + 2.0f * marginX,
                 shown_.size.height + 2.0f * marginY);
    scaleX_ = static_cast<float>(viewport.w) / shown_.size.width;
    scaleY_ = static_cast<float>(viewport.h) / shown_.size.height;
    EngineAccess::visit(scene, *this, Transform{}, 1.0f);
    dropFarPictures();
}

void DecodePlanner::dropFarPictures() {
    // A picture drawn far away may be drawn on screen too (one building in
    // two columns of a street): only the one wanted nowhere goes.
    std::sort(wanted_.begin(), wanted_.end());
    for (Texture2D::Backend* backend : away_) {
        if (!std::binary_search(wanted_.begin(), wanted_.end(), backend)) backend->dropAhead();
    }
}

DecodePlanner::Place DecodePlanner::placeOf(const Rect& box) const {
    const float left = std::min(box.origin.x, box.origin.x + box.size.width);
    const float bottom = std::min(box.origin.y, box.origin.y + box.size.height);
    const Rect normal(left, bottom, std::fabs(box.size.width), std::fabs(box.size.height));
    if (overlaps(normal, shown_)) return Place::SHOWN;
    // A clipper's content (the stage select's preview street) lies beside
    // its window, not on its way in.
    if (clipped_) return Place::AWAY;
    return overlaps(normal, near_) ? Place::NEAR : Place::AWAY;
}

void DecodePlanner::clear(const Color3B&) {}

void DecodePlanner::drawTexture(Texture2D& texture, const Rect& box, bool, const Color3B&, float) {
    // Faded out now, maybe faded in soon: prepared all the same, and only
    // what is drawn is waited for. What lies far outside the shown area (the
    // boards round the far side of a wheel) is left alone.
    const float width = std::fabs(box.size.width) * scaleX_;
    const float height = std::fabs(box.size.height) * scaleY_;
    if (!(width > 0.0f) || !(height > 0.0f)) return;
    switch (placeOf(box)) {
    case Place::SHOWN:
        EngineAccess::backend(texture)->prepare(sdl_, width, height);
        break;
    case Place::NEAR:
        EngineAccess::backend(texture)->prepareAhead(sdl_, width, height);
        break;
    case Place::AWAY:
        away_.push_back(EngineAccess::backend(texture));
        return;
    }
    wanted_.push_back(EngineAccess::backend(texture));
}

void DecodePlanner::prefetchTexture(Texture2D& texture, const Rect& box) {
    const float width = std::fabs(box.size.width) * scaleX_;
    const float height = std::fabs(box.size.height) * scaleY_;
    if (width > 0.0f && height > 0.0f && placeOf(box) != Place::AWAY) {
        EngineAccess::backend(texture)->prepareAhead(sdl_, width, height);
        wanted_.push_back(EngineAccess::backend(texture));
    }
}

void DecodePlanner::fillRect(const Rect&, const Color3B&, float) {}

void DecodePlanner::drawClipped(const std::function<void()>& drawStencil, const std::function<void()>& drawContent,
                                float, bool) {
    drawStencil();
    const bool outer = clipped_;
    clipped_ = true;
    drawContent();
    clipped_ = outer;
}

} // namespace cocos2d
