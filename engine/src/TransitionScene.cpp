/*
 * Base of the scene transitions: it holds the in-scene and the out-scene, sums frame time through
 * `tick`, and turns that time into the progress a subclass's `drawTransition` draws. `onEnter`
 * turns the event dispatcher off and enters the in-scene unless it runs already. `onExit` turns
 * the dispatcher back on, and `cleanup` and the destructor drop both references.
 */
#include "cocos2d/TransitionScene.h"

#include <algorithm>

#include "EngineAccess.h"
#include "Renderer.h"
#include "TimeTolerance.h"
#include "cocos2d/Director.h"
#include "cocos2d/EventDispatcher.h"

namespace cocos2d {

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    // A null in-scene fails the init; a negative duration becomes 0, which `getProgress` reports
    // as finished at once.
    if (!Scene::init() || inScene == nullptr) return false;
    duration_ = std::max(0.0f, duration);
    inScene_ = inScene;
    return true;
}

TransitionScene::~TransitionScene() { releaseScenes(); }

void TransitionScene::releaseScenes() {
    inScene_.reset();
    outScene_.reset();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Touches wait for the end: neither screen takes input while they blend.
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    if (inScene_ != nullptr && !inScene_->isRunning()) inScene_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // The director has exited and cleaned the scenes (or handed the in-scene
    // on) by now; only the references remain.
    releaseScenes();
}

void TransitionScene::visit(Renderer& renderer, const Transform& parentTransform, float parentOpacity) {
    if (!isVisible()) return;
    drawTransition(renderer, parentTransform, parentOpacity, getProgress());
}

void TransitionScene::plan(FramePlan& plan, const Transform& parentTransform) {
    if (!isVisible()) return;
    // Both scenes go into the frame's plan, so what either one draws is prepared before the frame
    // that shows it.
    if (Scene* out = getOutScene()) EngineAccess::plan(*out, plan, parentTransform);
    if (Scene* in = getInScene()) EngineAccess::plan(*in, plan, parentTransform);
}

float TransitionScene::getProgress() const {
    // This check also keeps a duration of 0 away from the division below; sixty float steps of
    // 1/60 that sum just under 1.0 still give 1.
    if (elapsed_ + TIME_TOLERANCE >= duration_) return 1.0f;
    return std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
}

void TransitionScene::tick(float dt) { elapsed_ += dt; }

} // namespace cocos2d
