#pragma once
// One empty scene running on the headless director, for tests that hang
// their own nodes on it; frames advance only by `step`.
#include <string>

#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"

namespace testsupport {

class RunningScene {
public:
    // `resourceRoot`, when given, becomes the resource folder.
    explicit RunningScene(const std::string& resourceRoot = "") : harness_(cocos2d::Size(960, 540), resourceRoot) {
        scene_ = cocos2d::Scene::create();
        harness_.runWithScene(scene_);
        harness_.step(1);
    }
    cocos2d::Scene* scene() const { return scene_; }
    void step(int frames = 1) { harness_.step(frames); }

private:
    cocos2d::testing::Headless harness_;
    cocos2d::Scene* scene_ = nullptr; // weak: run by the director
};

} // namespace testsupport
