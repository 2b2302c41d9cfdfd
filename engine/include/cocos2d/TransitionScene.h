#pragma once
#include "cocos2d/RefPtr.h"
#include "cocos2d/Scene.h"

namespace cocos2d {

// A scene that shows the change from the running scene (out) to a new one
// (in) over `duration` seconds. The in-scene is entered when the transition
// starts, so its updates, timers and actions run during it, and the out-scene
// keeps running until the end. Touches are not delivered until it ends; then
// the out-scene is exited, cleaned up and released, and the in-scene becomes
// the running scene.
class TransitionScene : public Scene {
public:
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    float getDuration() const { return duration_; }
    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    // Progress 0..1.
    float getProgress() const;

    ~TransitionScene() override;

protected:
    TransitionScene() = default;
    bool initWithDuration(float duration, Scene* inScene);
    void visit(Renderer& renderer, const Transform& parentTransform, float parentOpacity) override;
    // Whatever part of the transition shows it, the in-scene's pictures
    // decode from its first frame on.
    void plan(FramePlan& plan, const Transform& parentTransform) override;
    // Draws both scenes for progress `t`.
    virtual void drawTransition(Renderer& renderer, const Transform& parentTransform, float parentOpacity, float t) = 0;

private:
    void tick(float dt);
    // The in-scene goes first, then the out-scene.
    void releaseScenes();
    friend class Director;

    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    RefPtr<Scene> inScene_;
    // Handed over by the director when the transition starts.
    RefPtr<Scene> outScene_;
};

} // namespace cocos2d
