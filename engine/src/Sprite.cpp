/*
 * Draws one texture as a node whose content size is the texture's. draw and planOwn both map that
 * size through the given transform with drawnBox, so the box drawn matches the box announced to
 * the FramePlan. planOwn also announces textures expected soon, such as its own texture at a
 * hinted scale and the frames given to prefetchFrames. Each hint is sent on the next plan only.
 */
#include "cocos2d/Sprite.h"

#include "FramePlan.h"
#include "Renderer.h"
#include "cocos2d/Animation.h"
#include "cocos2d/Texture2D.h"
#include "cocos2d/TextureCache.h"

namespace cocos2d {

namespace {

// Where a picture of `size` lands under `transform`, design points.
Rect drawnBox(const Size& size, const Transform& transform) {
    // Translation is the box's corner and the scales multiply the size: a 40×20 picture at scale 2
    // becomes 80×40 points.
    return Rect(transform.translateX, transform.translateY, size.width * transform.scaleX,
                size.height * transform.scaleY);
}

} // namespace

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

Sprite* Sprite::create() { return createWithInit<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    Sprite* sprite = createWithInit<Sprite>();
    if (sprite != nullptr) sprite->initWithFile(filename); // a failure leaves it empty, logged by the cache
    return sprite;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    // On failure the sprite keeps whatever texture and content size it had.
    if (texture == nullptr) return false;
    setTexture(texture);
    setFlippedX(false);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    // A null texture gives zero size, and draw and planOwn then do nothing.
    setContentSize(texture != nullptr ? texture->getContentSize() : Size::ZERO);
}

const std::string& Sprite::getFileName() const {
    // The static empty string keeps the returned reference valid when there is no texture.
    static const std::string none;
    return texture_ != nullptr ? texture_->getPath() : none;
}

void Sprite::draw(Renderer& renderer, const Transform& transform, float opacity) {
    if (texture_ == nullptr) return;
    renderer.drawTexture(*texture_, drawnBox(getContentSize(), transform), flippedX_, getColor(), opacity);
}

void Sprite::prefetchScale(float scale) { prefetchScale_ = scale; }

void Sprite::prefetchFrames(Animation* animation) {
    if (animation == nullptr) return;
    for (Texture2D* frame : animation->getFrames()) {
        // Frames already expected are skipped, so repeated calls do not duplicate them; the next
        // planOwn announces the whole list.
        if (!expectedFrames_.contains(frame)) expectedFrames_.pushBack(frame);
    }
    framesPrefetched_ = false;
}

void Sprite::planOwn(FramePlan& plan, const Transform& transform) {
    if (texture_ == nullptr) return;
    plan.drawn(*texture_, drawnBox(getContentSize(), transform));
    if (prefetchScale_ > 0.0f && getScaleX() != 0.0f && getScaleY() != 0.0f) {
        // The parents' scale stays; this sprite's own becomes the hinted one.
        Transform grown = transform;
        // Dividing out this sprite's own scale keeps the parents': parent 2 and own 0.5 give 1,
        // and a hint of 1 makes it 2. The non-zero check above guards this division.
        grown.scaleX = transform.scaleX / getScaleX() * prefetchScale_;
        grown.scaleY = transform.scaleY / getScaleY() * prefetchScale_;
        plan.soon(*texture_, drawnBox(getContentSize(), grown));
    }
    if (!framesPrefetched_) {
        for (Texture2D* frame : expectedFrames_) plan.soon(*frame, drawnBox(frame->getContentSize(), transform));
    }
    // Both hints are used up by this plan; later plans announce only the drawn texture.
    prefetchScale_ = 0.0f;
    framesPrefetched_ = true;
}

} // namespace cocos2d
