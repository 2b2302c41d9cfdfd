/*
 * Checks sprites by drawing them through a headless harness: each test puts sprites in one scene,
 * steps a frame, captures it and reads colours at chosen points, so the checks cover what is drawn
 * and not only what the getters report. SetUp writes the test images into a resource folder before
 * the harness is made on that folder. Nothing else is in the scene, so uncovered points read black
 * and partly transparent sprites darken rather than blend with another colour.
 */
#include <gtest/gtest.h>

#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"
#include "support/Colors.h"
#include "support/LogCapture.h"
#include "support/ResourceFolder.h"

using namespace cocos2d;
using testsupport::near;

namespace {

class SpriteTest : public ::testing::Test {
protected:
    // The images are written before the harness is made on the folder, and each test gets a fresh
    // folder, harness and scene.
    void SetUp() override {
        folder.writeImage("red.png", 200, 100, Color3B::RED);
        folder.writeImage("white.png", 200, 100, Color3B::WHITE);
        folder.writeImage("blue.png", 40, 60, Color3B::BLUE);
        // Left half red, right half blue: shows which way it is mirrored.
        folder.writeImage("split.png", 200, 100, Color3B::RED, Color3B::BLUE, 100);
        harness = std::make_unique<cocos2d::testing::Headless>(Size(960, 540), folder.path());
        scene = Scene::create();
        harness->runWithScene(scene);
    }

    // Adds the sprite to the test's scene at the given local z; the position is the sprite's
    // centre, since its anchor stays at the default 0.5, 0.5.
    Sprite* addSprite(const std::string& file, const Vec2& position, int z = 0) {
        Sprite* sprite = Sprite::create(file);
        sprite->setPosition(position);
        scene->addChild(sprite, z);
        return sprite;
    }

    // Steps one frame before capturing, so the colour reflects every change made since the last
    // capture.
    Color3B drawnAt(const Vec2& point) {
        harness->step();
        return harness->capture().colorAt(point);
    }

    // Declared before the harness, so the harness is destroyed first, while the folder it reads
    // from still exists.
    testsupport::ResourceFolder folder;
    std::unique_ptr<cocos2d::testing::Headless> harness;
    Scene* scene = nullptr;
};

TEST_F(SpriteTest, DrawsItsImageCentredOnItsPosition) {
    Sprite* sprite = addSprite("red.png", Vec2(960, 540));
    EXPECT_EQ(sprite->getContentSize(), Size(200, 100));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getFileName(), "red.png");

    harness->step();
    const cocos2d::testing::Image frame = harness->capture();
    EXPECT_TRUE(near(frame.colorAt(Vec2(960, 540)), Color3B::RED));
    // The box spans 860 to 1060 across and 490 to 590 up, so (870, 580) lies 10 inside a corner,
    // and the two black points lie 10 outside the right and top edges.
    EXPECT_TRUE(near(frame.colorAt(Vec2(960 - 90, 540 + 40)), Color3B::RED));
    EXPECT_TRUE(near(frame.colorAt(Vec2(960 + 110, 540)), Color3B::BLACK));
    EXPECT_TRUE(near(frame.colorAt(Vec2(960, 540 + 60)), Color3B::BLACK));
}

TEST_F(SpriteTest, TintAndOpacityMultiplyTheImage) {
    struct Case {
        Color3B tint;
        GLubyte opacity;
        GLubyte parentOpacity;
        Color3B expected;
    };
    // Over the black background a tint multiplies each channel and opacity scales the result: red
    // 255 at opacity 128 under a parent at 128 gives 255 × 128/255 × 128/255, about 64.
    const Case cases[] = {
        {Color3B::WHITE, 255, 255, Color3B::WHITE},
        {Color3B(0, 255, 0), 255, 255, Color3B::GREEN},
        {Color3B(220, 240, 250), 255, 255, Color3B(220, 240, 250)},
        {Color3B::WHITE, 128, 255, Color3B(128, 128, 128)},
        // A parent's opacity multiplies into its children.
        {Color3B::WHITE, 255, 128, Color3B(128, 128, 128)},
        {Color3B(255, 0, 0), 128, 128, Color3B(64, 0, 0)},
        {Color3B::WHITE, 0, 255, Color3B::BLACK},
    };
    Node* parent = Node::create();
    scene->addChild(parent);
    Sprite* sprite = Sprite::create("white.png");
    sprite->setPosition(Vec2(960, 540));
    parent->addChild(sprite);
    // Each case sets tint, opacity and parent opacity anew, so nothing carries over from the case
    // before.
    for (const Case& c : cases) {
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        parent->setOpacity(c.parentOpacity);
        EXPECT_TRUE(near(drawnAt(Vec2(960, 540)), c.expected))
            << "tint " << int(c.tint.r) << "," << int(c.tint.g) << "," << int(c.tint.b) << " opacity " << int(c.opacity)
            << " parent " << int(c.parentOpacity);
    }
}

TEST_F(SpriteTest, FlipAndNegativeScaleMirrorTheImage) {
    struct Case {
        bool flipped;
        float scaleX;
        Color3B left;
        Color3B right;
    };
    // A flip and a negative scale each swap the halves, so together they cancel; a flipped sprite
    // at scale 2 stays swapped.
    const Case cases[] = {
        {false, 1.0f, Color3B::RED, Color3B::BLUE},  {true, 1.0f, Color3B::BLUE, Color3B::RED},
        {false, -1.0f, Color3B::BLUE, Color3B::RED}, {true, -1.0f, Color3B::RED, Color3B::BLUE},
        {true, 2.0f, Color3B::BLUE, Color3B::RED},
    };
    Sprite* sprite = addSprite("split.png", Vec2(960, 540));
    for (const Case& c : cases) {
        sprite->setFlippedX(c.flipped);
        sprite->setScaleX(c.scaleX);
        harness->step();
        const cocos2d::testing::Image frame = harness->capture();
        // Samples the middle of each half: 50 points from the centre at scale 1, 100 at scale 2,
        // where the box is 400 wide.
        const float quarter = 50.0f * std::abs(c.scaleX);
        EXPECT_TRUE(near(frame.colorAt(Vec2(960 - quarter, 540)), c.left)) << c.flipped << " " << c.scaleX;
        EXPECT_TRUE(near(frame.colorAt(Vec2(960 + quarter, 540)), c.right)) << c.flipped << " " << c.scaleX;
        // Flipping leaves the box where it was.
        EXPECT_FLOAT_EQ(sprite->getBoundingBox().size.width, 200.0f * std::abs(c.scaleX));
    }
}

TEST_F(SpriteTest, ScaleStretchesAboutTheAnchor) {
    Sprite* sprite = addSprite("red.png", Vec2(400, 300));
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // With the anchor at the bottom left, the box grows only up and to the right: 400 wide and 300
    // tall, from (400, 300) to (800, 600).
    sprite->setScale(2.0f, 3.0f);
    harness->step();
    const cocos2d::testing::Image frame = harness->capture();
    // Just inside the far corner; the next three points lie 10 past the right edge, 10 above the
    // top, and 10 left of the anchor.
    EXPECT_TRUE(near(frame.colorAt(Vec2(400 + 390, 300 + 290)), Color3B::RED));
    EXPECT_TRUE(near(frame.colorAt(Vec2(400 + 410, 300 + 100)), Color3B::BLACK));
    EXPECT_TRUE(near(frame.colorAt(Vec2(400 + 100, 300 + 310)), Color3B::BLACK));
    EXPECT_TRUE(near(frame.colorAt(Vec2(390, 310)), Color3B::BLACK));
}

TEST_F(SpriteTest, HigherZOrderDrawsOnTopAndEqualZKeepsTheOrderAdded) {
    // Red at z 2 covers blue at z 1, although blue is added later.
    Sprite* low = addSprite("red.png", Vec2(960, 540), 2);
    addSprite("blue.png", Vec2(960, 540), 1);
    EXPECT_TRUE(near(drawnAt(Vec2(960, 540)), Color3B::RED));

    low->setLocalZOrder(0);
    EXPECT_TRUE(near(drawnAt(Vec2(960, 540)), Color3B::BLUE));

    addSprite("white.png", Vec2(960, 540), 1); // same z as blue, added later
    EXPECT_TRUE(near(drawnAt(Vec2(960, 540)), Color3B::WHITE));

    // Children below z 0 draw before their parent's own image.
    Sprite* parent = addSprite("red.png", Vec2(300, 300), 5);
    Sprite* behind = Sprite::create("blue.png");
    behind->setPosition(Vec2(100, 50)); // the parent's centre, in its space
    // At z -1 the child draws under its parent's red image; raised to z 1 it draws over it.
    parent->addChild(behind, -1);
    EXPECT_TRUE(near(drawnAt(Vec2(300, 300)), Color3B::RED));
    behind->setLocalZOrder(1);
    EXPECT_TRUE(near(drawnAt(Vec2(300, 300)), Color3B::BLUE));
}

TEST_F(SpriteTest, EmptySpriteHasNoSizeAndDrawsNothing) {
    Sprite* sprite = Sprite::create();
    sprite->setPosition(Vec2(960, 540));
    scene->addChild(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getFileName(), "");
    EXPECT_TRUE(near(drawnAt(Vec2(960, 540)), Color3B::BLACK));
}

TEST_F(SpriteTest, InitWithFileSwapsTheImageAndKeepsTheRest) {
    Sprite* sprite = addSprite("red.png", Vec2(500, 400));
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setScale(1.5f);
    sprite->setColor(Color3B(0, 0, 255));
    sprite->setOpacity(200);
    sprite->setFlippedX(true);

    // The image, file name and content size are replaced; position, anchor, scale, colour and
    // opacity are kept, and the flip is cleared.
    ASSERT_TRUE(sprite->initWithFile("blue.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(40, 60));
    EXPECT_EQ(sprite->getFileName(), "blue.png");
    EXPECT_EQ(sprite->getPosition(), Vec2(500, 400));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ANCHOR_BOTTOM_LEFT);
    EXPECT_FLOAT_EQ(sprite->getScale(), 1.5f);
    EXPECT_EQ(sprite->getColor(), Color3B(0, 0, 255));
    EXPECT_EQ(sprite->getOpacity(), 200);
    EXPECT_FALSE(sprite->isFlippedX());
    // Drawn at the new size: 60 × 90 design points from (500, 400).
    harness->step();
    const cocos2d::testing::Image frame = harness->capture();
    // The blue image tinted blue at opacity 200 over black gives a blue level near 200, hence the
    // loose check above 150; x 580 lies past the right edge at 500 + 60 = 560.
    EXPECT_GT(frame.colorAt(Vec2(530, 440)).b, 150);
    EXPECT_TRUE(near(frame.colorAt(Vec2(580, 440)), Color3B::BLACK));
}

TEST_F(SpriteTest, MissingFileIsLoggedOnceAndLeavesTheSpriteDrawable) {
    testsupport::LogCapture log;
    Sprite* sprite = addSprite("red.png", Vec2(960, 540));
    // The failed load leaves the earlier image, file name and size in place, and the sprite still
    // draws red.
    EXPECT_FALSE(sprite->initWithFile("nowhere.png"));
    EXPECT_EQ(log.countContaining("\"nowhere.png\""), 1u);
    EXPECT_EQ(sprite->getFileName(), "red.png");
    EXPECT_EQ(sprite->getContentSize(), Size(200, 100));
    EXPECT_TRUE(near(drawnAt(Vec2(960, 540)), Color3B::RED));

    // Created from a missing file: an empty sprite rather than null.
    Sprite* empty = Sprite::create("nowhere.png");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
    EXPECT_EQ(empty->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Creating from the same missing file again adds no message, so the count with or without
    // quotes stays at one.
    EXPECT_EQ(log.countContaining("nowhere.png"), 1u); // not once per attempt
}

TEST_F(SpriteTest, SetTextureSharesTheTextureAndNullClearsIt) {
    Sprite* first = addSprite("red.png", Vec2(300, 300));
    Sprite* second = Sprite::create();
    // The content size follows the texture that is set; setting null clears both the size and the
    // file name.
    second->setTexture(first->getTexture());
    EXPECT_EQ(second->getTexture(), first->getTexture());
    EXPECT_EQ(second->getContentSize(), Size(200, 100));
    second->setTexture(nullptr);
    EXPECT_EQ(second->getContentSize(), Size::ZERO);
    EXPECT_EQ(second->getFileName(), "");
}

} // namespace
