#include <gtest/gtest.h>

#include <string>

#include "EngineAccess.h"
#include "TextureBackend.h"
#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"
#include "support/Colors.h"
#include "support/ResourceFolder.h"

using namespace cocos2d;
using testsupport::near;

namespace {

// One output pixel per design point.
const Size FULL_HD(1920, 1080);
const int SIDE = 100; // pixels: the placement pictures

// Pictures about to show are decoded in the background before they do;
// pictures that will not show are never decoded.
class DecodeAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pictures loaded before the first frame all start decoding at once;
        // these tests load theirs afterwards, as later screens do.
        harness.runWithScene(Scene::create());
        harness.step();
    }

    Sprite* place(Node& parent, const std::string& name, const Vec2& corner, int width = SIDE, int height = SIDE) {
        EXPECT_TRUE(folder.writeImage(name, width, height, Color3B::GREEN));
        Sprite* sprite = Sprite::create(name);
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(corner);
        parent.addChild(sprite);
        return sprite;
    }
    static const Texture2D::Backend& backendOf(const Sprite& sprite) {
        return *EngineAccess::backend(*sprite.getTexture());
    }
    static const Texture2D::Backend& backendOf(const std::string& name) {
        return *EngineAccess::backend(*TextureCache::getInstance().addImage(name));
    }

    testsupport::ResourceFolder folder;
    cocos2d::testing::Headless harness{FULL_HD, folder.path()};
};

TEST_F(DecodeAheadTest, DecodesWhatIsNearTheScreenAheadAndNothingFarther) {
    struct Case {
        const char* name;
        Vec2 corner; // design points, bottom left
        bool clipped;
        bool held;   // drawn, so decoded and uploaded
        bool coming; // decoded ahead, not drawn yet
    };
    const Case cases[] = {
        {"shown.png", Vec2(500, 500), false, true, false},
        {"right.png", Vec2(1920 + 400, 500), false, false, true},
        {"below.png", Vec2(500, -400), false, false, true},
        {"far.png", Vec2(1920 + 1500, 500), false, false, false},
        // A clipper's content beside its window is not on its way in.
        {"clipped.png", Vec2(1920 + 400, 500), true, false, false},
    };
    ASSERT_TRUE(folder.writeImage("stencil.png", 1920, 1080, Color3B::WHITE));
    Scene* scene = Scene::create();
    ClippingNode* clipper = ClippingNode::create();
    clipper->setStencil(Sprite::create("stencil.png"));
    scene->addChild(clipper);
    for (const Case& c : cases) place(c.clipped ? static_cast<Node&>(*clipper) : *scene, c.name, c.corner);
    // One picture in two places, near and far (a building in two columns
    // of a street): the near one counts.
    Sprite* twin = Sprite::create("right.png");
    twin->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    twin->setPosition(Vec2(1920 + 1500, 100));
    scene->addChild(twin);
    Director::getInstance()->replaceScene(scene);
    harness.step(2);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Texture2D::Backend& backend = backendOf(c.name);
        EXPECT_EQ(backend.heldWidth(), c.held ? SIDE : 0);
        EXPECT_EQ(backend.comingWidth(), c.coming ? SIDE : 0);
    }
}

// Everything loaded before the first frame starts decoding at once; the
// first frame draws what it shows, and what lies far from the screen stops
// decoding and holds no pixels.
TEST(DecodeBeforeFirstFrameTest, KeepsWhatTheFirstFrameShowsAndDropsWhatLiesFar) {
    testsupport::ResourceFolder folder;
    ASSERT_TRUE(folder.writeImage("shown.png", SIDE, SIDE, Color3B::GREEN));
    ASSERT_TRUE(folder.writeImage("far.png", SIDE, SIDE, Color3B::RED));
    cocos2d::testing::Headless harness(FULL_HD, folder.path());
    Scene* scene = Scene::create();
    Sprite* shown = Sprite::create("shown.png");
    Sprite* far = Sprite::create("far.png");
    shown->setPosition(Vec2(500, 500));
    far->setPosition(Vec2(1920 + 3000, 500));
    scene->addChild(shown);
    scene->addChild(far);
    EXPECT_EQ(EngineAccess::backend(*far->getTexture())->comingWidth(), SIDE) << "queued at load";
    harness.runWithScene(scene);
    harness.step();
    EXPECT_EQ(EngineAccess::backend(*shown->getTexture())->heldWidth(), SIDE);
    EXPECT_EQ(EngineAccess::backend(*far->getTexture())->comingWidth(), 0);
    EXPECT_EQ(EngineAccess::backend(*far->getTexture())->heldWidth(), 0);
}

// A board about to be drawn larger has its larger pixels decoded while it is
// still drawn small, and keeps being drawn from the small ones until it grows.
TEST_F(DecodeAheadTest, ASpriteGrowsIntoPixelsDecodedAhead) {
    Scene* scene = Scene::create();
    Sprite* board = place(*scene, "board.png", Vec2(500, 500), 400, 200);
    board->setScale(0.25f);
    Director::getInstance()->replaceScene(scene);
    harness.step(2);
    ASSERT_EQ(backendOf(*board).heldWidth(), 100);

    board->prefetchScale(1.0f);
    harness.step();
    EXPECT_EQ(backendOf(*board).heldWidth(), 100);
    EXPECT_EQ(backendOf(*board).comingWidth(), 400);

    board->setScale(1.0f);
    harness.step();
    EXPECT_EQ(backendOf(*board).heldWidth(), 400);
    EXPECT_EQ(backendOf(*board).comingWidth(), 0);
    EXPECT_TRUE(near(harness.capture().colorAt(Vec2(890, 690)), Color3B::GREEN));
}

// A figure's walk frames decode at the figure's size before it walks, and
// stay through the scene change that frees what nothing holds.
TEST_F(DecodeAheadTest, FramesDecodedAheadStayUntilTheAnimationShowsThem) {
    Scene* scene = Scene::create();
    Sprite* figure = place(*scene, "stand.png", Vec2(500, 500), 200, 400);
    figure->setScale(0.5f);
    ASSERT_TRUE(folder.writeImage("step1.png", 200, 400, Color3B::RED));
    ASSERT_TRUE(folder.writeImage("step2.png", 200, 400, Color3B::BLUE));
    // Built afresh for each use and let go, as the game's walks are.
    const auto walk = [] {
        Animation* animation = Animation::create();
        animation->addSpriteFrameWithFileName("step1.png");
        animation->addSpriteFrameWithFileName("step2.png");
        animation->setDelayPerUnit(0.5f);
        return animation;
    };
    figure->prefetchFrames(walk());
    Director::getInstance()->replaceScene(scene);
    harness.step(2);
    EXPECT_EQ(backendOf("step1.png").comingWidth(), 100);
    EXPECT_EQ(backendOf("step2.png").comingWidth(), 100);

    TextureCache::getInstance().removeUnusedTextures();
    EXPECT_EQ(backendOf("step1.png").comingWidth(), 100) << "freed, and loaded again without its pixels";

    figure->runAction(RepeatForever::create(Animate::create(walk())));
    harness.step();
    EXPECT_EQ(figure->getFileName(), "step1.png");
    EXPECT_EQ(backendOf(*figure).heldWidth(), 100);
    EXPECT_TRUE(near(harness.capture().colorAt(Vec2(550, 600)), Color3B::RED));
}

// A fade shows the in-scene only in its second half; its pictures start
// decoding at the fade's first frame all the same.
TEST_F(DecodeAheadTest, AFadeDecodesTheInSceneFromItsFirstFrame) {
    Scene* next = Scene::create();
    place(*next, "next.png", Vec2(500, 500));
    Director::getInstance()->replaceScene(TransitionFade::create(2.0f, next, Color3B::BLACK));
    harness.step(2);
    EXPECT_EQ(backendOf("next.png").heldWidth(), 0);
    EXPECT_EQ(backendOf("next.png").comingWidth(), SIDE);
}

} // namespace
