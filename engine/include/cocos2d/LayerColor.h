#pragma once
#include "cocos2d/Layer.h"

namespace cocos2d {

// A layer filled with one colour over its content size (the design area
// unless changed), at the node's opacity: a backdrop or a dimming veil.
class LayerColor : public Layer {
public:
    CC_CREATABLE;
    // `opacity` 0 transparent .. 255 opaque.
    static LayerColor* create(const Color3B& color, GLubyte opacity);
    bool init(const Color3B& color, GLubyte opacity);

protected:
    LayerColor() = default;
    void draw(Renderer& renderer, const Transform& transform, float opacity) override;
};

} // namespace cocos2d
