#include "DecodePlanner.h"

#include <algorithm>
#include <cmath>

#include "EngineAccess.h"
#include "SdlRenderer.h"
#include "TextureBackend.h"

namespace cocos2d {

DecodePlanner::DecodePlanner(SDL_Renderer* sdl, const SdlRenderer& output) : sdl_(sdl), output_(output) {}

void DecodePlanner::plan(Node& scene) {
    if (!Texture2D::Backend::anyWaitingFor(sdl_)) return;
    const SDL_Rect& viewport = output_.viewport();
    if (viewport.w <= 0 || viewport.h <= 0) return;
    const auto left = static_cast<float>(viewport.x);
    const auto top = static_cast<float>(viewport.y);
    const Vec2 topLeft = output_.pixelToView(left, top);
    const Vec2 bottomRight =
        output_.pixelToView(left + static_cast<float>(viewport.w), top + static_cast<float>(viewport.h));
    if (bottomRight.x <= topLeft.x || bottomRight.y <= topLeft.y) return;
    shown_ = Rect(topLeft.x, 0.0f, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    scaleX_ = static_cast<float>(viewport.w) / shown_.size.width;
    scaleY_ = static_cast<float>(viewport.h) / shown_.size.height;
    EngineAccess::visit(scene, *this, Transform{}, 1.0f);
}

void DecodePlanner::clear(const Color3B&) {}

void DecodePlanner::drawTexture(Texture2D& texture, const Rect& box, bool, const Color3B&, float) {
    // Faded out now, maybe faded in soon: prepared all the same, and only
    // what is drawn is waited for. What lies outside the shown area (the
    // boards round the far side of a wheel) is left alone.
    const float width = std::fabs(box.size.width) * scaleX_;
    const float height = std::fabs(box.size.height) * scaleY_;
    if (!(width > 0.0f) || !(height > 0.0f)) return;
    const float left = std::min(box.origin.x, box.origin.x + box.size.width);
    const float bottom = std::min(box.origin.y, box.origin.y + box.size.height);
    const Rect normal(left, bottom, std::fabs(box.size.width), std::fabs(box.size.height));
    if (normal.getMaxX() <= shown_.getMinX() || normal.getMinX() >= shown_.getMaxX() ||
        normal.getMaxY() <= shown_.getMinY() || normal.getMinY() >= shown_.getMaxY()) {
        return;
    }
    EngineAccess::backend(texture)->prepare(sdl_, width, height);
}

void DecodePlanner::fillRect(const Rect&, const Color3B&, float) {}

void DecodePlanner::drawClipped(const std::function<void()>& drawStencil, const std::function<void()>& drawContent,
                                float, bool) {
    drawStencil();
    drawContent();
}

} // namespace cocos2d
