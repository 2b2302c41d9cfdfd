/*
 * Fades from one scene to the next through a solid colour. `create` and `init` keep the colour
 * after the base transition's setup, and `drawTransition`, given the progress `t`, draws one scene
 * under a window-sized rectangle of that colour whose opacity rises to full at the midpoint and
 * then falls back to zero.
 */
#include "cocos2d/TransitionFade.h"

#include "EngineAccess.h"
#include "Renderer.h"
#include "cocos2d/Director.h"

namespace cocos2d {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createWithInit<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    if (!initWithDuration(duration, scene)) return false;
    color_ = color;
    return true;
}

void TransitionFade::drawTransition(Renderer& renderer, const Transform& parentTransform, float parentOpacity,
                                    float t) {
    // First half: the out-scene disappears under the colour; second half: the
    // in-scene comes out of it.
    const bool firstHalf = t < 0.5f;
    if (Scene* shown = firstHalf ? getOutScene() : getInScene()) {
        EngineAccess::visit(*shown, renderer, parentTransform, parentOpacity);
    }
    // For t = 0.25 the cover is 0.5; for t = 0.5 the in-scene is drawn fully covered (1.0); for t
    // = 0.75 the cover is 0.5 again.
    const float cover = firstHalf ? t * 2.0f : (1.0f - t) * 2.0f;
    const Size screen = Director::getInstance()->getWinSize();
    // The window's corners go through the parent transform, so the fill moves and scales with the
    // transition itself.
    const Vec2 a = parentTransform.apply(Vec2(0.0f, 0.0f));
    const Vec2 b = parentTransform.apply(Vec2(screen.width, screen.height));
    renderer.fillRect(Rect(a.x, a.y, b.x - a.x, b.y - a.y), color_, cover * parentOpacity);
}

} // namespace cocos2d
