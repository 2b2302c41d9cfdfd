/*
 * Tests one Rain drop in a headless engine over a folder that holds rain.png. It checks the drop's
 * look, that its fall speed is one draw 18..23 from a generator seeded by SeedControl, and what
 * create returns when the image is gone.
 */
#include "weather/Rain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>

#include "cocos2d/testing/Headless.h"
#include "support/ResourceFolder.h"
#include "support/SeedControl.h"

namespace {

class RainTest : public ::testing::Test {
protected:
    RainTest() { folder.addImages({"rain.png"}); }

    testsupport::ResourceFolder folder;
    cocos2d::testing::Headless harness{cocos2d::Size(960, 540), folder.path()};
};

TEST_F(RainTest, IsAPaleStretchedStreak) {
    Rain* drop = Rain::create();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->getFileName(), "rain.png");
    EXPECT_EQ(drop->getColor(), cocos2d::Color3B(220, 240, 250));
    EXPECT_FLOAT_EQ(drop->getScaleX(), 0.3f);
    EXPECT_FLOAT_EQ(drop->getScaleY(), 2.0f);
    EXPECT_EQ(drop->getOpacity(), 200);
    EXPECT_EQ(drop->getAnchorPoint(), cocos2d::Vec2::ANCHOR_MIDDLE);
}

// Each of seeds 0..119 is compared with a fresh std::mt19937 given that seed; the final set shows
// that every speed from 18 to 23 occurs.
TEST_F(RainTest, FallSpeedIsOneDrawOfAFreshGenerator) {
    testsupport::SeedControl seeds;
    std::set<float> speeds;
    for (std::uint32_t seed = 0; seed < 120; ++seed) {
        seeds.seed = seed;
        std::mt19937 reference(seed);
        const int expected = std::uniform_int_distribution<int>(18, 23)(reference);
        const float speed = Rain::create()->fallSpeed;
        EXPECT_EQ(speed, static_cast<float>(expected)) << "seed " << seed;
        speeds.insert(speed);
    }
    EXPECT_EQ(speeds, (std::set<float>{18, 19, 20, 21, 22, 23}));
}

// Without the image, create still returns a drop, with an empty file name and a speed drawn as
// usual.
TEST_F(RainTest, MissingImageLeavesAnEmptyDrop) {
    std::filesystem::remove(folder.path() + "/rain.png");
    Rain* drop = Rain::create();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->getFileName(), "");
    EXPECT_GE(drop->fallSpeed, 18);
}

} // namespace
