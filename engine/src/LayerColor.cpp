/*
 * A layer that fills its content area with one colour and opacity. create goes through init, which
 * sets both after the base layer's init succeeds. draw scales the content size by the frame's
 * transform and asks the renderer to fill that box.
 */
#include "cocos2d/LayerColor.h"

#include "Renderer.h"

namespace cocos2d {

LayerColor* LayerColor::create(const Color3B& color, GLubyte opacity) {
    return createWithInit<LayerColor>(color, opacity);
}

bool LayerColor::init(const Color3B& color, GLubyte opacity) {
    if (!Layer::init()) return false;
    setColor(color);
    setOpacity(opacity);
    return true;
}

void LayerColor::draw(Renderer& renderer, const Transform& transform, float opacity) {
    const Size& size = getContentSize();
    // The box starts at the transform's translation and takes the scaled size, so a negative scale
    // gives a negative width or height, which the renderer treats as a mirrored box.
    const Rect box(transform.translateX, transform.translateY, size.width * transform.scaleX,
                   size.height * transform.scaleY);
    renderer.fillRect(box, getColor(), opacity);
}

} // namespace cocos2d
