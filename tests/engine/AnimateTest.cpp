/*
 * Runs Animate on a sprite whose images come from a fixture folder. SetUp makes that folder the
 * resource root before the sprite loads "stand.png", and TearDown resets the root after the base
 * teardown. walk() builds the four-frame walk, and shown() reads the sprite's texture path, or an
 * empty string when there is no texture.
 */
#include <gtest/gtest.h>

#include "cocos2d.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "support/Paths.h"

using namespace cocos2d;

namespace {

// Four tiny images of different sizes in a fixture folder.
class AnimateTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::getInstance()->setResourceRoot(testsupport::fixtures("engine") + "/frames");
        scene = runScene();
        sprite = Sprite::create("stand.png");
        scene->addChild(sprite);
    }
    void TearDown() override {
        EngineTest::TearDown();
        FileUtils::getInstance()->setResourceRoot("");
    }

    // The walk of the game: 1, 2, 3, 2 at 0.3 s each.
    Animation* walk() {
        Animation* animation = Animation::create();
        // f2.png is added twice, so the third and fourth frames show the same image.
        for (const char* name : {"f1.png", "f2.png", "f3.png", "f2.png"}) animation->addSpriteFrameWithFileName(name);
        animation->setDelayPerUnit(0.3f);
        animation->setRestoreOriginalFrame(true);
        return animation;
    }
    std::string shown() const { return sprite->getTexture() != nullptr ? sprite->getTexture()->getPath() : ""; }

    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
};

} // namespace

// Frame k shows from k × 0.3 s. At the 0.1 s steps the sprite shows f1 at 0.1–0.2, f2 at 0.3–0.5,
// f3 at 0.6–0.8 and f2 at 0.9–1.1. At 1.2 the animation ends and the start image comes back.
TEST_F(AnimateTest, ShowsFrameKFromKTimesTheDelayThenRestoresTheStartImage) {
    sprite->runAction(Animate::create(walk()));
    std::vector<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        frames(1, 0.1f);
        seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"f1.png", "f1.png", "f2.png", "f2.png", "f2.png", "f3.png", "f3.png",
                                              "f3.png", "f2.png", "f2.png", "f2.png", "stand.png"}));

    Animate* stopped = Animate::create(walk());
    sprite->runAction(stopped);
    // 0.65 s falls in frame index 2 (0.6 to 0.9), which is f3.
    frames(1, 0.65f);
    EXPECT_EQ(shown(), "f3.png");
    sprite->stopAction(stopped); // stopped on its own: the start image is back
    EXPECT_EQ(shown(), "stand.png");
}

// Inside RepeatForever there is no restore between cycles or on stop. 1.2 + 2.75 = 3.95 s lies
// 0.35 s into a cycle, which is frame index 1, f2.
TEST_F(AnimateTest, InsideRepeatForeverItCyclesAndStoppingKeepsTheFrameShown) {
    auto* walking = RepeatForever::create(Animate::create(walk()));
    sprite->runAction(walking);
    frames(1, 1.1f);
    EXPECT_EQ(shown(), "f2.png");
    frames(1, 0.1f); // 1.2 s: the cycle starts again
    EXPECT_EQ(shown(), "f1.png");
    frames(1, 2.4f + 0.35f); // two more cycles and a bit
    EXPECT_EQ(shown(), "f2.png");
    sprite->stopAction(walking);
    EXPECT_EQ(shown(), "f2.png");
    frames(5);
    EXPECT_EQ(shown(), "f2.png");
}

TEST_F(AnimateTest, MissingFrameIsLeftOutAndNamedInTheLog) {
    testsupport::LogCapture log;
    Animation* animation = Animation::create();
    animation->addSpriteFrameWithFileName("f1.png");
    animation->addSpriteFrameWithFileName("GameScene/nothere.png");
    // The missing file adds no frame and writes one log line that names its path.
    EXPECT_EQ(animation->getFrames().size(), 1u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("GameScene/nothere.png"), std::string::npos);
}
