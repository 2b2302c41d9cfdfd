#pragma once
#include <string>

#include "cocos2d/Node.h"
#include "cocos2d/RefPtr.h"
#include "cocos2d/Vector.h"

namespace cocos2d {

class Animation;
class Texture2D;

// A node that draws one image, its content size the image's size, anchored
// at its centre by default.
class Sprite : public Node {
public:
    CC_CREATABLE;
    // An empty sprite: no image, zero size; draws nothing.
    static Sprite* create();
    // A sprite showing the image of `filename`. When the file cannot be
    // loaded the texture cache logs its name and this returns an empty sprite
    // (as `create()`) rather than null, so a missing asset shows nothing
    // instead of crashing the callers that use the result unchecked.
    static Sprite* create(const std::string& filename);

    bool init() override;
    // Shows the image of `filename` (a path relative to the resource folder):
    // the content size becomes the image's; position, anchor, scale, colour and
    // opacity stay; the horizontal flip is cleared. A missing file returns
    // false, logs the name and leaves the sprite as it was, still drawable.
    virtual bool initWithFile(const std::string& filename);

    // Shows a texture (shared, held) with its full size as content size;
    // null clears it (zero size, draws nothing).
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // The resource path of the shown image, "" when none.
    const std::string& getFileName() const;

    // Hints at what this sprite is about to show, so that the change does
    // not wait for pixels: they start decoding in the background when the
    // next frame is drawn, if the sprite is on or near the screen then. What
    // is drawn stays the same.
    // Its own image drawn at `scale` (as setScale takes it), a grow to come.
    void prefetchScale(float scale);
    // The frames of `animation`, drawn as this sprite is. The sprite holds
    // them from then on: a scene change frees only what nothing holds.
    void prefetchFrames(Animation* animation);

    // Mirrors the drawn image only; the bounding box is unchanged.
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlipX(bool flipped) { setFlippedX(flipped); }
    bool isFlippedX() const { return flippedX_; }

    ~Sprite() override;

protected:
    Sprite();
    void draw(Renderer& renderer, const Transform& transform, float opacity) override;
    // Also what the hints say will show soon; each hint counts for one plan.
    void planOwn(FramePlan& plan, const Transform& transform) override;

private:
    RefPtr<Texture2D> texture_;
    bool flippedX_ = false;
    float prefetchScale_ = 0.0f; // none
    Vector<Texture2D*> expectedFrames_;
    bool framesPrefetched_ = true;
};

} // namespace cocos2d
