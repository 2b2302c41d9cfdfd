/*
 * Checks the two things WalkAnimation offers. standingImage names a still image only for RIGHT and
 * LEFT, and that image is the second of the direction's walk images. build returns an action that
 * wraps an Animate, which wraps an Animation; the test checks each link, the delay passed in and
 * the restore flag. It then compares the frames, as texture pointers, with TextureCache entries
 * loaded under a Headless harness.
 */
#include "characters/WalkAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d/TextureCache.h"
#include "cocos2d/testing/Headless.h"

using namespace cocos2d;

namespace {

TEST(WalkAnimationTest, StandingImageIsTheMiddleOfItsWalkAndOnlyForTwoDirections) {
    const struct {
        int direction;
        const char* image;
    } cases[] = {{Direction::RIGHT, "GameScene/arukuRight2.png"},
                 {Direction::LEFT, "GameScene/arukuLeft2.png"},
                 {Direction::NONE, nullptr},
                 {3, nullptr},
                 {-1, nullptr}};
    for (const auto& c : cases) {
        const char* image = WalkAnimation::standingImage(c.direction);
        if (c.image == nullptr) {
            EXPECT_EQ(image, nullptr) << "direction " << c.direction;
        } else {
            // ASSERT rather than EXPECT, so that EXPECT_STREQ is never handed a null; a failure
            // ends the whole test.
            ASSERT_NE(image, nullptr) << "direction " << c.direction;
            EXPECT_STREQ(image, c.image);
        }
    }
}

// What the walk shows is checked on screen with the player and the title's
// figure; here, which frames each direction's walk is made of.
TEST(WalkAnimationTest, EachDirectionLoopsItsOwnImagesOneTwoThreeTwo) {
    cocos2d::testing::Headless harness;
    const struct {
        int direction;
        const char* stem;
    } cases[] = {{Direction::RIGHT, "GameScene/arukuRight"}, {Direction::LEFT, "GameScene/arukuLeft"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem);
        const WalkAnimation walk = WalkAnimation::build(c.direction, 0.5f);
        ASSERT_NE(walk.action, nullptr);
        EXPECT_EQ(walk.action->getInnerAction(), walk.animate);
        EXPECT_EQ(walk.animate->getAnimation(), walk.animation);
        EXPECT_FLOAT_EQ(walk.animation->getDelayPerUnit(), 0.5f);
        EXPECT_TRUE(walk.animation->getRestoreOriginalFrame());

        std::vector<Texture2D*> expected;
        // Image 2 is listed twice, so the expected list only matches if addImage gives back the
        // same pointer for a path each time it is asked.
        for (int image : {1, 2, 3, 2}) {
            expected.push_back(TextureCache::getInstance().addImage(c.stem + std::to_string(image) + ".png"));
        }
        const std::vector<Texture2D*> frames(walk.animation->getFrames().begin(), walk.animation->getFrames().end());
        EXPECT_EQ(frames, expected);
    }
}

} // namespace
