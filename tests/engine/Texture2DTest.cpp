#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "EngineAccess.h"
#include "TextureBackend.h"
#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"
#include "support/ResourceFolder.h"

using namespace cocos2d;

namespace {

// One output pixel per design point.
const Size FULL_HD(1920, 1080);
const int STRIPES_WIDTH = 200; // pixels
const int STRIPES_HEIGHT = 400;
const float SMALL = 0.18f;   // the walking figure's scale
const Vec2 CORNER(100, 100); // design points, whole output pixels

// One-pixel columns: even ones opaque white, odd ones transparent red. Drawn
// small by point sampling it flickers between white and black; an area
// filter without alpha weighting bleeds the red in.
bool writeStripes(const testsupport::ResourceFolder& folder, const std::string& name) {
    cocos2d::testing::Image image;
    image.width = STRIPES_WIDTH;
    image.height = STRIPES_HEIGHT;
    for (int y = 0; y < STRIPES_HEIGHT; ++y) {
        for (int x = 0; x < STRIPES_WIDTH; ++x) {
            const bool white = x % 2 == 0;
            image.rgba.insert(image.rgba.end(),
                              {255, static_cast<std::uint8_t>(white ? 255 : 0),
                               static_cast<std::uint8_t>(white ? 255 : 0), static_cast<std::uint8_t>(white ? 255 : 0)});
        }
    }
    return image.savePng(folder.file(name));
}

// The share of source columns [from, to) that are white: what an area
// filter gives each output column, times 255 over black.
double whiteShare(double from, double to) {
    double white = 0.0;
    for (int column = static_cast<int>(std::floor(from)); column < static_cast<int>(std::ceil(to)); ++column) {
        if (column % 2 != 0) continue;
        white += std::max(0.0, std::min(to, column + 1.0) - std::max(from, static_cast<double>(column)));
    }
    return white / (to - from);
}

class Texture2DTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(writeStripes(folder, "stripes.png")); }

    Sprite* showStripes(float scale) {
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::create("stripes.png");
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(CORNER);
        sprite->setScale(scale);
        scene->addChild(sprite);
        harness.runWithScene(scene);
        return sprite;
    }
    const Texture2D::Backend& backendOf(const Sprite& sprite) { return *EngineAccess::backend(*sprite.getTexture()); }

    testsupport::ResourceFolder folder;
    cocos2d::testing::Headless harness{FULL_HD, folder.path()};
};

TEST_F(Texture2DTest, DrawnSmallHoldsThatManyPixelsFilteredByArea) {
    Sprite* sprite = showStripes(SMALL);
    EXPECT_EQ(sprite->getContentSize(), Size(STRIPES_WIDTH, STRIPES_HEIGHT)); // the file's, whatever is held
    EXPECT_EQ(backendOf(*sprite).heldWidth(), 0);                             // nothing decoded before a draw
    harness.step();

    const int width = static_cast<int>(std::lround(STRIPES_WIDTH * SMALL));
    EXPECT_EQ(backendOf(*sprite).heldWidth(), width);
    EXPECT_EQ(backendOf(*sprite).heldHeight(), static_cast<int>(std::lround(STRIPES_HEIGHT * SMALL)));
    const cocos2d::testing::Image frame = harness.capture();
    const double perPixel = static_cast<double>(STRIPES_WIDTH) / width;
    for (int column = 0; column < width; ++column) {
        SCOPED_TRACE(column);
        const double expected = 255.0 * whiteShare(column * perPixel, (column + 1) * perPixel);
        const Color3B got = frame.colorAt(Vec2(CORNER.x + static_cast<float>(column) + 0.5f, CORNER.y + 30.5f));
        // A few levels for the filter's own rounding of a fractional ratio.
        EXPECT_NEAR(got.r, expected, 6.0);
        EXPECT_NEAR(got.g, expected, 6.0);
        EXPECT_NEAR(got.b, expected, 6.0);
    }
}

TEST_F(Texture2DTest, DrawnLargerLaterIsDecodedAgainAndSharp) {
    Sprite* sprite = showStripes(SMALL);
    harness.step();
    sprite->setScale(1.0f);
    harness.step();
    EXPECT_EQ(backendOf(*sprite).heldWidth(), STRIPES_WIDTH);
    EXPECT_EQ(backendOf(*sprite).heldHeight(), STRIPES_HEIGHT);
    const cocos2d::testing::Image frame = harness.capture();
    for (int column = 0; column < 8; ++column) {
        SCOPED_TRACE(column);
        const Color3B expected = column % 2 == 0 ? Color3B::WHITE : Color3B::BLACK;
        EXPECT_EQ(frame.colorAt(Vec2(CORNER.x + static_cast<float>(column) + 0.5f, CORNER.y + 200.5f)), expected);
    }
    // Drawn small again it keeps the larger pixels rather than decoding once more.
    sprite->setScale(SMALL);
    harness.step();
    EXPECT_EQ(backendOf(*sprite).heldWidth(), STRIPES_WIDTH);
}

// Many pictures in the first frame: they are decoded side by side, and the
// frame waits for every one of them.
TEST(TextureFirstFrameTest, ShowsEveryPictureComplete) {
    testsupport::ResourceFolder folder;
    const Color3B colors[] = {Color3B::RED,          Color3B::GREEN,        Color3B::BLUE,
                              Color3B::YELLOW,       Color3B(255, 0, 255),  Color3B(0, 255, 255),
                              Color3B(255, 128, 0),  Color3B(128, 0, 255),  Color3B::WHITE,
                              Color3B(10, 200, 100), Color3B(200, 10, 100), Color3B(100, 10, 200)};
    const int count = static_cast<int>(std::size(colors));
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(folder.writeImage("p" + std::to_string(i) + ".png", 150, 120, colors[i]));
    }
    cocos2d::testing::Headless harness(FULL_HD, folder.path());
    Scene* scene = Scene::create();
    for (int i = 0; i < count; ++i) {
        Sprite* sprite = Sprite::create("p" + std::to_string(i) + ".png");
        sprite->setPosition(Vec2(100.0f + 150.0f * static_cast<float>(i), 500.0f));
        scene->addChild(sprite);
    }
    harness.runWithScene(scene);
    harness.step();
    const cocos2d::testing::Image frame = harness.capture();
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frame.colorAt(Vec2(100.0f + 150.0f * static_cast<float>(i), 500.0f)), colors[i]);
    }
}

} // namespace
