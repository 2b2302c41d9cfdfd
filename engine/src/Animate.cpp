#include "cocos2d/Animate.h"

#include <algorithm>
#include <cmath>

#include "EngineAccess.h"
#include "TextureBackend.h"
#include "TextureStreamer.h"
#include "cocos2d/Animation.h"
#include "cocos2d/Sprite.h"
#include "cocos2d/Texture2D.h"

namespace cocos2d {

namespace {
// Progress × frame count lands on whole numbers at frame changes; summed
// float frame times may fall a hair short of them.
constexpr float FRAME_TOLERANCE = 1e-4f;
} // namespace

Animate* Animate::create(Animation* animation) { return createWithInit<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (animation == nullptr) return false;
    animation_ = animation;
    setDuration(animation_->getDuration());
    return true;
}

// The original frame goes before the animation (members in reverse).
Animate::~Animate() = default;

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A restart inside a RepeatForever takes the frame shown now as the
    // new original.
    Texture2D* shown = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(target)) shown = sprite->getTexture();
    originalFrame_ = shown;
    hasOriginalFrame_ = true;
    shownFrame_ = -1;
    // The frames to come are drawn as large as the one shown now: their
    // decoding starts in the background rather than at their first draw.
    TextureStreamer* streamer = TextureStreamer::running();
    if (shown != nullptr && streamer != nullptr) {
        for (Texture2D* frame : animation_->getFrames()) {
            streamer->expectLike(*EngineAccess::backend(*frame), *EngineAccess::backend(*shown));
        }
    }
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    const Vector<Texture2D*>& frames = animation_->getFrames();
    if (sprite == nullptr || frames.empty()) return;
    const int count = static_cast<int>(frames.size());
    const int index =
        std::min(count - 1, static_cast<int>(std::floor(t * static_cast<float>(count) + FRAME_TOLERANCE)));
    if (index == shownFrame_) return;
    shownFrame_ = index;
    sprite->setTexture(frames.at(static_cast<std::size_t>(index)));
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (sprite != nullptr && hasOriginalFrame_ && animation_->getRestoreOriginalFrame()) {
        sprite->setTexture(originalFrame_.get());
    }
    originalFrame_.reset();
    hasOriginalFrame_ = false;
    ActionInterval::stop();
}

} // namespace cocos2d
