#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "EngineAccess.h"
#include "SdlRenderer.h"
#include "TextureBackend.h"
#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"
#include "support/Colors.h"
#include "support/ResourceFolder.h"

using namespace cocos2d;
using testsupport::near;

namespace {

Color3B pixel(const cocos2d::testing::Image& frame, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + x) * 4;
    return Color3B(frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]);
}

SdlRenderer& rendererOf(Director* director) {
    return static_cast<SdlRenderer&>(EngineAccess::getRenderer(*director->getOpenGLView()));
}

SDL_Texture* sdlTextureOf(Texture2D& texture) {
    return EngineAccess::backend(texture)->textureFor(rendererOf(Director::getInstance()).sdl());
}

// One row of pixels from the top, `from` to `to` inclusive.
std::vector<Color3B> row(const cocos2d::testing::Image& frame, int y, int from, int to) {
    std::vector<Color3B> result;
    for (int x = from; x <= to; ++x) result.push_back(pixel(frame, x, y));
    return result;
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.writeImage("white.png", 64, 64, Color3B::WHITE);
        folder.writeImage("red.png", 64, 64, Color3B::RED);
        folder.writeImage("blue.png", 64, 64, Color3B::BLUE);
    }

    // A white design area with a coloured 100-point square in each corner.
    Scene* markedScene() {
        Scene* scene = Scene::create();
        Sprite* background = Sprite::create("white.png");
        background->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        background->setScale(1920.0f / 64.0f, 1080.0f / 64.0f);
        background->setColor(Color3B(128, 128, 128));
        scene->addChild(background);
        const Vec2 corners[] = {{50, 50}, {1870, 50}, {50, 1030}, {1870, 1030}};
        for (const Vec2& corner : corners) {
            Sprite* mark = Sprite::create("red.png");
            mark->setScale(100.0f / 64.0f);
            mark->setPosition(corner);
            scene->addChild(mark);
        }
        return scene;
    }

    testsupport::ResourceFolder folder;
};

TEST_F(RendererTest, ShowAllKeepsTheWholeDesignAreaWithBars) {
    struct Case {
        Size frame;
        SDL_Rect shown; // where the design area lands, pixels
    };
    const Case cases[] = {
        {Size(1000, 1000), {0, 218, 1000, 563}}, // bars above and below
        {Size(1200, 400), {244, 0, 711, 400}},   // bars left and right
        {Size(960, 540), {0, 0, 960, 540}},
    };
    for (const Case& c : cases) {
        cocos2d::testing::Headless harness(c.frame, folder.path());
        harness.runWithScene(markedScene());
        harness.step();
        const cocos2d::testing::Image frame = harness.capture();
        ASSERT_EQ(frame.width, static_cast<int>(c.frame.width));
        ASSERT_EQ(frame.height, static_cast<int>(c.frame.height));
        const SDL_Rect& r = c.shown;
        const SDL_Rect& viewport = rendererOf(Director::getInstance()).viewport();
        EXPECT_NEAR(viewport.x, r.x, 1);
        EXPECT_NEAR(viewport.y, r.y, 1);
        EXPECT_NEAR(viewport.w, r.w, 1);
        EXPECT_NEAR(viewport.h, r.h, 1);

        // Each corner mark is inside the picture, nothing is cropped.
        const int inset = 8;
        EXPECT_TRUE(near(pixel(frame, r.x + inset, r.y + inset), Color3B::RED)) << c.frame.width;
        EXPECT_TRUE(near(pixel(frame, r.x + r.w - inset, r.y + inset), Color3B::RED)) << c.frame.width;
        EXPECT_TRUE(near(pixel(frame, r.x + inset, r.y + r.h - inset), Color3B::RED)) << c.frame.width;
        EXPECT_TRUE(near(pixel(frame, r.x + r.w - inset, r.y + r.h - inset), Color3B::RED)) << c.frame.width;
        EXPECT_TRUE(near(pixel(frame, r.x + r.w / 2, r.y + r.h / 2), Color3B(128, 128, 128))) << c.frame.width;
        // The bars stay black.
        if (r.y > 0) {
            EXPECT_TRUE(near(pixel(frame, r.w / 2, r.y / 2), Color3B::BLACK));
            EXPECT_TRUE(near(pixel(frame, r.w / 2, r.y + r.h + r.y / 2), Color3B::BLACK));
        }
        if (r.x > 0) {
            EXPECT_TRUE(near(pixel(frame, r.x / 2, r.h / 2), Color3B::BLACK));
            EXPECT_TRUE(near(pixel(frame, r.x + r.w + r.x / 2, r.h / 2), Color3B::BLACK));
        }
    }
}

TEST_F(RendererTest, NothingSpillsIntoTheBars) {
    cocos2d::testing::Headless harness(Size(1000, 1000), folder.path());
    Scene* scene = Scene::create();
    Sprite* wide = Sprite::create("blue.png");
    wide->setPosition(Vec2(960, 540));
    wide->setScale(60.0f); // far larger than the design area
    scene->addChild(wide);
    harness.runWithScene(scene);
    harness.step();
    const cocos2d::testing::Image frame = harness.capture();
    EXPECT_TRUE(near(pixel(frame, 500, 100), Color3B::BLACK));
    EXPECT_TRUE(near(pixel(frame, 500, 500), Color3B::BLUE));
    EXPECT_TRUE(near(pixel(frame, 500, 900), Color3B::BLACK));
}

TEST_F(RendererTest, CountsDrawsAndTextureSwitchesPerFrame) {
    cocos2d::testing::Headless harness(Size(960, 540), folder.path());
    Scene* scene = Scene::create();
    harness.runWithScene(scene);
    // Ten of one texture, then alternating two, then one far off screen.
    for (int i = 0; i < 10; ++i) {
        Sprite* sprite = Sprite::create("red.png");
        sprite->setPosition(Vec2(100.0f + 50.0f * i, 200));
        scene->addChild(sprite);
    }
    for (int i = 0; i < 6; ++i) {
        Sprite* sprite = Sprite::create(i % 2 == 0 ? "blue.png" : "white.png");
        sprite->setPosition(Vec2(100.0f + 50.0f * i, 600));
        scene->addChild(sprite);
    }
    Sprite* offScreen = Sprite::create("red.png");
    offScreen->setPosition(Vec2(-500, 600));
    scene->addChild(offScreen);
    Sprite* invisible = Sprite::create("red.png");
    invisible->setOpacity(0);
    scene->addChild(invisible);

    harness.step();
    const SdlRenderer::FrameStats stats = rendererOf(Director::getInstance()).lastFrameStats();
    EXPECT_EQ(stats.drawCalls, 16);
    EXPECT_EQ(stats.textureSwitches, 7);
    harness.step();
    EXPECT_EQ(rendererOf(Director::getInstance()).lastFrameStats().drawCalls, 16); // per frame, not summed
}

TEST_F(RendererTest, BoxWithNegativeSizeIsMirrored) {
    testsupport::ResourceFolder split;
    split.writeImage("split.png", 100, 100, Color3B::RED, Color3B::BLUE, 50);
    cocos2d::testing::Headless harness(Size(960, 540), split.path());
    harness.runWithScene(Scene::create());
    Texture2D* texture = TextureCache::getInstance().addImage("split.png");
    ASSERT_NE(texture, nullptr);
    Renderer& renderer = EngineAccess::getRenderer(*Director::getInstance()->getOpenGLView());
    renderer.clear(Color3B::BLACK);
    renderer.drawTexture(*texture, Rect(400, 400, 200, 200), false, Color3B::WHITE, 1.0f);
    renderer.drawTexture(*texture, Rect(1200, 400, -200, 200), false, Color3B::WHITE, 1.0f);
    renderer.fillRect(Rect(0, 0, 200, 100), Color3B::GREEN, 1.0f);
    EngineAccess::present(*Director::getInstance()->getOpenGLView());
    const cocos2d::testing::Image frame = harness.capture();
    EXPECT_TRUE(near(frame.colorAt(Vec2(450, 500)), Color3B::RED));
    EXPECT_TRUE(near(frame.colorAt(Vec2(550, 500)), Color3B::BLUE));
    // Drawn from 1000 to 1200, mirrored.
    EXPECT_TRUE(near(frame.colorAt(Vec2(1050, 500)), Color3B::BLUE));
    EXPECT_TRUE(near(frame.colorAt(Vec2(1150, 500)), Color3B::RED));
    EXPECT_TRUE(near(frame.colorAt(Vec2(100, 50)), Color3B::GREEN));
}

// Blending and sampling per draw (960 × 540 window: two design points a
// pixel, so a 64-pixel image is at its own size in a 128-point box).
TEST_F(RendererTest, EachDrawGetsTheBlendingAndSamplingItNeeds) {
    folder.writeImage("glass.png", 64, 64, Color3B::GREEN, 128);
    cocos2d::testing::Headless harness(Size(960, 540), folder.path());
    harness.runWithScene(Scene::create());
    // Half the pixels, twice the content size: only the texture's own
    // pixels say what its own size is.
    sdl::SurfacePtr halfPixels(IMG_Load(folder.file("red.png").c_str()));
    ASSERT_NE(halfPixels, nullptr);
    RefPtr<Texture2D> big(EngineAccess::createTexture(std::make_unique<Texture2D::Backend>(std::move(halfPixels)),
                                                      Size(128, 128), "big.png"));
    struct Case {
        const char* name;
        std::string image; // "" for the texture of two content sizes
        Rect box;          // design points
        bool flipX;
        float opacity;
        SDL_BlendMode blend;
        SDL_ScaleMode scale;
    };
    const SDL_BlendMode NONE = SDL_BLENDMODE_NONE;
    const SDL_BlendMode BLEND = SDL_BLENDMODE_BLEND;
    const SDL_ScaleMode NEAREST = SDL_ScaleModeNearest;
    const SDL_ScaleMode LINEAR = SDL_ScaleModeLinear;
    const Case cases[] = {
        {"opaque, own size", "red.png", Rect(100, 100, 128, 128), false, 1.0f, NONE, NEAREST},
        {"opaque, scaled", "red.png", Rect(100, 100, 200, 200), false, 1.0f, NONE, LINEAR},
        {"opaque, own size, mirrored", "red.png", Rect(228, 100, -128, 128), false, 1.0f, NONE, NEAREST},
        {"opaque, own size, flipped", "red.png", Rect(100, 100, 128, 128), true, 1.0f, NONE, NEAREST},
        {"opaque, upside down, scaled", "red.png", Rect(100, 300, 300, -200), false, 1.0f, NONE, LINEAR},
        {"opaque, translucent, own size", "red.png", Rect(100, 100, 128, 128), false, 0.5f, BLEND, NEAREST},
        {"opaque, translucent, scaled", "red.png", Rect(100, 100, 90, 90), false, 0.5f, BLEND, LINEAR},
        {"opaque, all but opaque", "red.png", Rect(100, 100, 200, 200), false, 0.99f, BLEND, LINEAR},
        {"transparent pixels, own size", "glass.png", Rect(100, 100, 128, 128), false, 1.0f, BLEND, NEAREST},
        {"transparent pixels, scaled", "glass.png", Rect(100, 100, 64, 64), false, 1.0f, BLEND, LINEAR},
        {"transparent pixels, mirrored", "glass.png", Rect(228, 100, -128, 128), false, 0.5f, BLEND, NEAREST},
        {"own size give or take rounding", "red.png", Rect(100.3f, 100, 128.4f, 127.2f), false, 1.0f, NONE, NEAREST},
        // 64.4 pixels wide from x 50.3: its edges round to 50 and 115, and
        // drawn at its own 64 it would leave a seam beside a neighbour.
        {"edges round a pixel wider", "red.png", Rect(100.6f, 100, 128.8f, 128), false, 1.0f, NONE, LINEAR},
        {"one pixel wider", "red.png", Rect(100, 100, 130, 128), false, 1.0f, NONE, LINEAR},
        {"own pixels, not content size", "", Rect(100, 100, 128, 128), false, 1.0f, NONE, NEAREST},
        {"content size, not own pixels", "", Rect(100, 100, 256, 256), false, 1.0f, NONE, LINEAR},
    };
    SdlRenderer& renderer = rendererOf(Director::getInstance());
    renderer.clear(Color3B::BLACK);
    // Every case twice, after each other case: a mode is set when it
    // changes and only then.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            Texture2D& texture = c.image.empty() ? *big : *TextureCache::getInstance().addImage(c.image);
            renderer.drawTexture(texture, c.box, c.flipX, Color3B::WHITE, c.opacity);
            SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
            SDL_ScaleMode scale = SDL_ScaleModeBest;
            ASSERT_EQ(SDL_GetTextureBlendMode(sdlTextureOf(texture), &blend), 0);
            ASSERT_EQ(SDL_GetTextureScaleMode(sdlTextureOf(texture), &scale), 0);
            EXPECT_EQ(blend, c.blend) << c.name;
            EXPECT_EQ(scale, c.scale) << c.name;
        }
    }
    EngineAccess::present(*Director::getInstance()->getOpenGLView());
}

TEST_F(RendererTest, OpaqueImageDrawnWithoutBlendingLooksAsBlended) {
    // The same tinted, scaled image at the same fraction of a pixel twice:
    // at full opacity (copied) and at 254/255 (blended, as every image
    // used to be). Edges, filtering and tint must agree; a transparent
    // image beside them still shows what is under it.
    folder.writeImage("split.png", 40, 40, Color3B::RED, Color3B::WHITE, 17);
    folder.writeImage("window.png", 40, 40, Color3B::GREEN, Color3B::GREEN, 40, 0);
    cocos2d::testing::Headless harness(Size(960, 540), folder.path());
    harness.runWithScene(Scene::create());
    Texture2D& split = *TextureCache::getInstance().addImage("split.png");
    Renderer& renderer = EngineAccess::getRenderer(*Director::getInstance()->getOpenGLView());
    renderer.clear(Color3B::BLACK);
    renderer.fillRect(Rect(0, 0, 1920, 1080), Color3B::BLUE, 1.0f);
    const Color3B tint(200, 160, 90);
    renderer.drawTexture(split, Rect(200.7f, 300.3f, 151, 97), false, tint, 1.0f);
    renderer.drawTexture(split, Rect(1000.7f, 300.3f, 151, 97), false, tint, 254.0f / 255.0f);
    renderer.drawTexture(*TextureCache::getInstance().addImage("window.png"), Rect(400, 600, 200, 200), false,
                         Color3B::WHITE, 1.0f);
    EngineAccess::present(*Director::getInstance()->getOpenGLView());
    const cocos2d::testing::Image frame = harness.capture();
    // 960 × 540: the boxes are 400 pixels apart, rows 341..390 from the top.
    for (int y = 335; y < 396; ++y) {
        for (int x = 95; x < 182; ++x) {
            EXPECT_TRUE(near(pixel(frame, x, y), pixel(frame, x + 400, y), 2))
                << "at " << x << "," << y << ": " << ::testing::PrintToString(pixel(frame, x, y)) << " vs "
                << ::testing::PrintToString(pixel(frame, x + 400, y));
        }
    }
    EXPECT_TRUE(near(pixel(frame, 110, 365), Color3B(200, 0, 0)));
    EXPECT_TRUE(near(pixel(frame, 170, 365), tint));
    EXPECT_TRUE(near(frame.colorAt(Vec2(500, 700)), Color3B::BLUE));
}

TEST_F(RendererTest, OwnSizeImageLandsOnWholePixelsUnsmeared) {
    // 20 pixels red, 20 blue, drawn at its own size (40 × 40 points on a
    // 1920 × 1080 window) from fractional pixels; the nearest whole pixel
    // is taken the same way on either side of zero, so images keep their
    // distances.
    folder.writeImage("split.png", 40, 40, Color3B::RED, Color3B::BLUE, 20);
    struct Case {
        float x;     // left edge, design points = pixels
        int left;    // the whole pixel it lands on
        bool flip;   // blue left of red
        bool mirror; // drawn with a negative width
    };
    const Case cases[] = {
        {300.0f, 300, false, false}, {300.3f, 300, false, false}, {300.5f, 301, false, false},
        {300.7f, 301, false, false}, {299.5f, 300, true, false},  {-10.5f, -10, false, false},
        {-10.7f, -11, false, true},  {600.49f, 600, false, true},
    };
    cocos2d::testing::Headless harness(Size(1920, 1080), folder.path());
    harness.runWithScene(Scene::create());
    Texture2D& split = *TextureCache::getInstance().addImage("split.png");
    Renderer& renderer = EngineAccess::getRenderer(*Director::getInstance()->getOpenGLView());
    for (const Case& c : cases) {
        renderer.clear(Color3B::BLACK);
        const float y = 1080.0f - 500.4f - 40.0f; // top at 500.4 pixels: row 500
        const Rect box = c.mirror ? Rect(c.x + 40.0f, y, -40.0f, 40.0f) : Rect(c.x, y, 40.0f, 40.0f);
        renderer.drawTexture(split, box, c.flip, Color3B::WHITE, 1.0f);
        EngineAccess::present(*Director::getInstance()->getOpenGLView());
        const cocos2d::testing::Image frame = harness.capture();
        const bool blueFirst = c.flip != c.mirror;
        const Color3B first = blueFirst ? Color3B::BLUE : Color3B::RED;
        const Color3B second = blueFirst ? Color3B::RED : Color3B::BLUE;
        std::vector<Color3B> expected;
        for (int x = c.left - 1; x <= c.left + 40; ++x) {
            const bool inside = x >= c.left && x < c.left + 40;
            expected.push_back(!inside ? Color3B::BLACK : (x < c.left + 20 ? first : second));
        }
        const int from = std::max(c.left - 1, 0);
        const std::vector<Color3B> want(expected.begin() + (from - (c.left - 1)), expected.end());
        EXPECT_EQ(row(frame, 510, from, c.left + 40), want) << "x " << c.x;
        // The rows: 500..539 exactly.
        EXPECT_EQ(pixel(frame, c.left + 30, 499), Color3B::BLACK) << "x " << c.x;
        EXPECT_EQ(pixel(frame, c.left + 30, 500), second) << "x " << c.x;
        EXPECT_EQ(pixel(frame, c.left + 30, 539), second) << "x " << c.x;
        EXPECT_EQ(pixel(frame, c.left + 30, 540), Color3B::BLACK) << "x " << c.x;
    }
}

TEST_F(RendererTest, MostlyOpaqueImageAtItsOwnSizeBlendsOnlyItsEdges) {
    // An opaque middle, off centre and in four colours so that every flip
    // shows, inside translucent and clear edges. Drawn at full opacity it
    // goes as five copies: the middle unblended, the edges blended. It must
    // look as the one blended copy at 254/255 does, within the level that
    // 1/255 less opacity takes off.
    cocos2d::testing::Image picture;
    picture.width = 100;
    picture.height = 80;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const bool middle = x >= 10 && x < 70 && y >= 20 && y < 75;
            const std::uint8_t alpha = middle ? 255 : (x + y) % 3 == 0 ? 0 : 140;
            const std::uint8_t red = x < 40 ? 250 : 20;
            const std::uint8_t green = y < 50 ? 240 : 30;
            picture.rgba.insert(picture.rgba.end(), {red, green, 90, alpha});
        }
    }
    ASSERT_TRUE(folder.writeImage("shop.png", picture));
    cocos2d::testing::Headless harness(Size(1920, 1080), folder.path());
    harness.runWithScene(Scene::create());
    Texture2D& shop = *TextureCache::getInstance().addImage("shop.png");
    SdlRenderer& renderer = rendererOf(Director::getInstance());
    struct Case {
        const char* name;
        Rect box; // design points = pixels, y up
        bool flipX;
    };
    const Case cases[] = {
        {"plain", Rect(300, 500, 100, 80), false},
        {"flipped", Rect(300, 500, 100, 80), true},
        {"mirrored", Rect(400, 500, -100, 80), false},
        {"upside down", Rect(300, 580, 100, -80), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<cocos2d::testing::Image> frames;
        std::vector<int> draws;
        for (const float opacity : {1.0f, 254.0f / 255.0f}) {
            renderer.clear(Color3B(60, 60, 200));
            renderer.drawTexture(shop, c.box, c.flipX, Color3B::WHITE, opacity);
            draws.push_back(renderer.currentFrameStats().drawCalls);
            EngineAccess::present(*Director::getInstance()->getOpenGLView());
            frames.push_back(harness.capture());
        }
        EXPECT_EQ(draws[0], 5);
        EXPECT_EQ(draws[1], 1);
        int unlike = 0;
        for (int y = 1080 - 590; y < 1080 - 490; ++y) {
            for (int x = 290; x < 410; ++x) {
                if (!near(pixel(frames[0], x, y), pixel(frames[1], x, y), 2)) ++unlike;
            }
        }
        EXPECT_EQ(unlike, 0);
    }
}

TEST_F(RendererTest, OneImageScaledAndAtItsOwnSizeInOneFrameKeepsEachFilter) {
    // Sampling is the texture's own state, read when SDL runs its queue:
    // the own-size draw must not turn the scaled one before it nearest.
    folder.writeImage("split.png", 8, 8, Color3B::RED, Color3B::BLUE, 4);
    cocos2d::testing::Headless harness(Size(960, 540), folder.path());
    harness.runWithScene(Scene::create());
    Texture2D& split = *TextureCache::getInstance().addImage("split.png");
    Renderer& renderer = EngineAccess::getRenderer(*Director::getInstance()->getOpenGLView());
    for (int round = 0; round < 2; ++round) {
        renderer.clear(Color3B::BLACK);
        renderer.drawTexture(split, Rect(200, 200, 800, 200), false, Color3B::WHITE, 1.0f); // 50 pixels a texel
        renderer.drawTexture(split, Rect(1200, 200, 16, 16), false, Color3B::WHITE, 1.0f);  // its own size
        EngineAccess::present(*Director::getInstance()->getOpenGLView());
        const cocos2d::testing::Image frame = harness.capture();
        // Linear: red fades into blue over the middle texels (about pixel 300).
        const Color3B middle = pixel(frame, 300, 390);
        EXPECT_TRUE(near(middle, Color3B(128, 0, 127), 12))
            << "round " << round << ": " << ::testing::PrintToString(middle);
        EXPECT_EQ(pixel(frame, 601, 436), Color3B::RED) << "round " << round;
        EXPECT_EQ(pixel(frame, 605, 436), Color3B::BLUE) << "round " << round;
    }
}

} // namespace
