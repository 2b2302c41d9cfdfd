/*
 * An action that, on each step, moves its target so the followed node sits at the screen's centre.
 * When a boundary is set, the target is kept so the screen never shows past it. The action never
 * finishes on its own.
 */
#include "cocos2d/Follow.h"

#include <algorithm>

#include "cocos2d/Director.h"
#include "cocos2d/Node.h"

namespace cocos2d {

Follow* Follow::create(Node* followed, const Rect& boundary) { return createWithInit<Follow>(followed, boundary); }

bool Follow::init(Node* followed, const Rect& boundary) {
    // Without a node to follow, init fails and create makes nothing.
    if (followed == nullptr) return false;
    followed_ = followed;
    boundary_ = boundary;
    return true;
}

Follow::~Follow() = default;

namespace {
// Keeps the screen span [0, screen] inside [min, max] of the layer (already
// scaled); a boundary narrower than the screen is centred.
float clampToBoundary(float position, float screen, float min, float max) {
    // A layer at position p shows [-p, screen - p]. Staying inside [min, max] needs screen - max ≤
    // p ≤ -min. Example: screen 480 with bounds 0 to 1000 clamps p to [-520, 0]; bounds 0 to 300
    // give lowest 180 and highest 0, so p is 90.
    const float lowest = screen - max;
    const float highest = -min;
    if (lowest > highest) return (lowest + highest) / 2.0f;
    return std::clamp(position, lowest, highest);
}
} // namespace

void Follow::step(float) {
    Node* target = getTarget();
    if (target == nullptr) return;
    const Size screen = Director::getInstance()->getWinSize();
    const float scaleX = target->getScaleX();
    const float scaleY = target->getScaleY();
    // The followed node's position is scaled by the target's scale, because it sits inside the
    // scaled target.
    Vec2 position(screen.width / 2.0f - followed_->getPositionX() * scaleX,
                  screen.height / 2.0f - followed_->getPositionY() * scaleY);
    // A boundary equal to Rect::ZERO means no bound.
    if (!boundary_.equals(Rect::ZERO)) {
        position.x =
            clampToBoundary(position.x, screen.width, boundary_.getMinX() * scaleX, boundary_.getMaxX() * scaleX);
        position.y =
            clampToBoundary(position.y, screen.height, boundary_.getMinY() * scaleY, boundary_.getMaxY() * scaleY);
    }
    target->setPosition(position);
}

bool Follow::isDone() const { return false; }

} // namespace cocos2d
