#pragma once
// A fixture for tests of the engine's own objects: every test starts without
// a director and must leave no engine object behind once the director is
// destroyed. Frames run by hand, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        cocos2d::Director::destroyInstance();
        liveAtStart_ = cocos2d::Ref::liveObjectCount();
    }
    void TearDown() override {
        cocos2d::Director::destroyInstance();
        EXPECT_EQ(cocos2d::Ref::liveObjectCount(), liveAtStart_) << "engine objects leaked";
    }

    // Outlives every engine object of the test (freed in TearDown).
    std::vector<std::string> journal;

    cocos2d::Director& director() { return *cocos2d::Director::getInstance(); }
    // Runs `count` frames of `dt` seconds.
    void frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) director().mainLoop(dt);
    }
    // A running scene to hang nodes on.
    cocos2d::Scene* runScene() {
        cocos2d::Scene* scene = cocos2d::Scene::create();
        director().runWithScene(scene);
        return scene;
    }

private:
    long liveAtStart_ = 0;
};

} // namespace testsupport
