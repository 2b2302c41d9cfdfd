/*
 * Tests the texture cache through a headless harness that points at a temporary resource folder.
 * They check that each image path is loaded once and shared, that textures nothing holds are
 * dropped, that failed loads give null and log once per path, and that truncated PNGs are sized at
 * once but decoded only when drawn. They also check that scene changes free textures only the old
 * scene used, and that images loaded before any window still draw. Each test builds its own
 * harness after the fixture has written its files. The backend tests check opaque-rectangle search
 * and full-opacity detection on raw SDL surfaces.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "ImagePixels.h"
#include "TextureBackend.h"
#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"
#include "support/Colors.h"
#include "support/LogCapture.h"
#include "support/ResourceFolder.h"

using namespace cocos2d;
using testsupport::near;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    // Writes two valid images, one in a subfolder so that nested paths must resolve, and a text
    // file with a .png name so that decoding fails.
    void SetUp() override {
        folder.writeImage("red.png", 30, 20, Color3B::RED);
        folder.writeImage("nested/blue.png", 10, 10, Color3B::BLUE);
        folder.write("broken.png", "not an image");
    }

    testsupport::ResourceFolder folder;
};

TEST_F(TextureCacheTest, LoadsEachFileOnceAndSharesIt) {
    cocos2d::testing::Headless harness(Size(480, 270), folder.path());
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* red = cache.addImage("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getContentSize(), Size(30, 20));
    EXPECT_EQ(red->getPath(), "red.png");
    // The same pointer proves the second request hit the cache, so the count below is 2 (red and
    // blue), not 3.
    EXPECT_EQ(cache.addImage("red.png"), red);
    EXPECT_NE(cache.addImage("nested/blue.png"), nullptr);
    EXPECT_EQ(cache.getTextureCount(), 2u);

    // Sprites created from a path go through the same cache, so both sprites share one texture
    // object.
    Sprite* a = Sprite::create("red.png");
    Sprite* b = Sprite::create("red.png");
    EXPECT_EQ(a->getTexture(), b->getTexture());
}

// Only the retained sprite keeps red alive; blue is held by no node, so removeUnusedTextures must
// leave exactly one entry, and the later addImage returns the sprite's own texture rather than a
// reload.
TEST_F(TextureCacheTest, RemoveUnusedTexturesKeepsTheOnesInUse) {
    cocos2d::testing::Headless harness(Size(480, 270), folder.path());
    TextureCache& cache = TextureCache::getInstance();
    Sprite* user = Sprite::create("red.png");
    user->retain();
    cache.addImage("nested/blue.png");
    // Sprite::create autoreleases, so without this clear the pool would still hold the sprite and
    // blue-versus-red use could not be told apart.
    AutoreleasePool::getInstance().clear(); // as the end of a frame does
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(cache.addImage("red.png"), user->getTexture());
    // Balances the retain above so the harness teardown sees no extra reference.
    user->release();
}

// Six failed requests but two log lines: each failing path is reported only on its first attempt.
// A count of 0 shows that failures are not stored as textures.
TEST_F(TextureCacheTest, MissingOrBrokenFilesGiveNullAndOneLogLineEach) {
    cocos2d::testing::Headless harness(Size(480, 270), folder.path());
    testsupport::LogCapture log;
    TextureCache& cache = TextureCache::getInstance();
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(cache.addImage("absent.png"), nullptr);
        EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    }
    EXPECT_EQ(log.countContaining("\"absent.png\""), 1u);
    EXPECT_EQ(log.countContaining("\"broken.png\""), 1u);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

// A PNG whose header is whole and whose pixels are cut off: its size is known
// at once, its failure only when it is decoded.
class BrokenBodyTest : public TextureCacheTest {
protected:
    // Cutting to 60 bytes keeps the PNG signature and the IHDR chunk that hold width and height,
    // and loses the pixel data. Two such files let one fail by drawing and the other only by
    // decodesWhole.
    void SetUp() override {
        TextureCacheTest::SetUp();
        for (const char* name : {"cut.png", "cut-too.png"}) {
            ASSERT_TRUE(folder.writeImage(name, 64, 48, Color3B::GREEN));
            std::filesystem::resize_file(folder.file(name), 60);
        }
    }
};

TEST_F(BrokenBodyTest, KnowsTheSizeThenLogsOnceWhenFirstDrawnAndDrawsNothing) {
    cocos2d::testing::Headless harness(Size(1920, 1080), folder.path());
    testsupport::LogCapture log;
    Scene* scene = Scene::create();
    Sprite* cut = Sprite::create("cut.png");
    ASSERT_EQ(cut->getContentSize(), Size(64, 48));
    // The harness has 1920x1080 pixels, so a sprite at -500,-500 is off screen. Three frames must
    // pass with no log line, which shows decoding waits until the sprite is actually drawn.
    cut->setPosition(Vec2(-500, -500)); // listed, never drawn: never decoded
    scene->addChild(cut);
    harness.runWithScene(scene);
    harness.step(3);
    EXPECT_TRUE(log.lines.empty());

    // At the centre the sprite is drawn, decoding fails and is logged once over three frames, and
    // the pixel stays black because nothing is drawn.
    cut->setPosition(Vec2(960, 540));
    harness.step(3);
    EXPECT_EQ(log.countContaining("TextureCache: cannot decode the image \"cut.png\""), 1u);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(harness.capture().colorAt(Vec2(960, 540)), Color3B::BLACK);

    // The data checks ask without drawing; a failure already logged is not
    // logged again.
    TextureCache& cache = TextureCache::getInstance();
    // Traced log count: cut.png was already logged (no new line), cut-too.png adds one, absent.png
    // adds one, and red.png decodes with no line, so 1 + 2 = 3.
    EXPECT_FALSE(cache.decodesWhole("cut.png"));
    EXPECT_FALSE(cache.decodesWhole("cut-too.png"));
    EXPECT_FALSE(cache.decodesWhole("absent.png"));
    EXPECT_TRUE(cache.decodesWhole("red.png"));
    EXPECT_EQ(log.countContaining("\"cut-too.png\""), 1u);
    EXPECT_EQ(log.lines.size(), 3u);

    // Once dropped, the broken file gives null like any file that is not an
    // image, quietly.
    Director::getInstance()->replaceScene(Scene::create());
    harness.step();
    EXPECT_EQ(cache.addImage("cut.png"), nullptr);
    EXPECT_EQ(log.lines.size(), 3u);
}

// After a scene change the textures no scene holds go; those the new scene
// draws stay the very same textures.
TEST_F(TextureCacheTest, SceneChangeFreesTheTexturesNoSceneHolds) {
    // Written once before the loop, so both passes (direct replace and fade) use the same folder.
    // Each pass builds a fresh harness.
    folder.writeImage("shared.png", 10, 10, Color3B::WHITE);
    const bool fades[] = {false, true};
    for (bool fade : fades) {
        SCOPED_TRACE(fade ? "through a fade" : "replaced at once");
        cocos2d::testing::Headless harness(Size(480, 270), folder.path());
        TextureCache& cache = TextureCache::getInstance();
        Scene* first = Scene::create();
        first->addChild(Sprite::create("red.png"));
        first->addChild(Sprite::create("shared.png"));
        harness.runWithScene(first);
        harness.step();
        Texture2D* shared = cache.addImage("shared.png");

        Scene* second = Scene::create();
        second->addChild(Sprite::create("nested/blue.png"));
        second->addChild(Sprite::create("shared.png"));
        Director::getInstance()->replaceScene(
            fade ? static_cast<Scene*>(TransitionFade::create(0.5f, second, Color3B::BLACK)) : second);
        // A direct replace needs one frame; the 0.5 s fade gets 60 frames to finish before
        // counting.
        harness.step(fade ? 60 : 1);
        // Two textures remain, blue and shared; red, held only by the first scene, is gone. The
        // same shared pointer and an unchanged count show shared was kept, not reloaded.
        EXPECT_EQ(cache.getTextureCount(), 2u);
        EXPECT_EQ(cache.addImage("shared.png"), shared);
        EXPECT_EQ(cache.getTextureCount(), 2u);
    }
}

// Game objects are built in tests without a window; their images are drawn
// once a window exists.
TEST_F(TextureCacheTest, ImagesLoadedBeforeAnyWindowAreDrawnLater) {
    // There is no harness yet, so the resource root is set directly for Sprite::create to find
    // red.png without a window.
    FileUtils::getInstance()->setResourceRoot(folder.path());
    Sprite* early = Sprite::create("red.png");
    ASSERT_EQ(early->getContentSize(), Size(30, 20));
    // Keeps the sprite alive while the harness is built. It is released once the scene holds it.
    early->retain();

    cocos2d::testing::Headless harness(Size(960, 540), folder.path());
    Scene* scene = Scene::create();
    early->setPosition(Vec2(960, 540));
    // A scale of 10 makes the sprite 300x200, so it surely covers the sampled centre point; near
    // allows for filtering at the edges.
    early->setScale(10.0f);
    scene->addChild(early);
    early->release();
    harness.runWithScene(scene);
    harness.step();
    EXPECT_TRUE(near(harness.capture().colorAt(Vec2(960, 540)), Color3B::RED));
}

// Opaque images are later drawn without blending, so one stray transparent
// pixel must be enough to keep an image blended.
// Mostly opaque pictures are later drawn as an unblended middle and blended
// edges: the middle must be opaque through and through, and the largest.
TEST(TextureBackendTest, FindsTheLargestOpaqueRectangle) {
    struct Hole {
        SDL_Rect area;
        Uint8 alpha;
    };
    struct Case {
        const char* name;
        int width;
        int height;
        std::vector<Hole> holes; // drawn over an opaque picture
        SDL_Rect core;
    };
    // Worked example for the notch: the clear area covers x 0-29 and y 0-59, so the opaque right
    // strip gives 70x100 = 7000, against 100x40 = 4000 below. For the single clear pixel at 60,30,
    // the rows below give 100x69 = 6900, beating 60x100 on the left. Alpha 254 counts as not
    // opaque. The 40x100 case expects an empty rectangle even though 40x90 is opaque.
    const Case cases[] = {
        {"translucent frame",
         100,
         80,
         {{{0, 0, 100, 10}, 128}, {{0, 70, 100, 10}, 0}, {{0, 0, 5, 80}, 0}, {{90, 0, 10, 80}, 254}},
         {5, 10, 85, 60}},
        {"a notch in one corner", 100, 100, {{{0, 0, 30, 60}, 0}}, {30, 0, 70, 100}},
        {"one clear pixel inside", 100, 100, {{{60, 30, 1, 1}, 0}}, {0, 31, 100, 69}},
        {"nothing opaque", 100, 100, {{{0, 0, 100, 100}, 200}}, {0, 0, 0, 0}},
        {"too small to split", 40, 100, {{{0, 0, 40, 10}, 0}}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_NE(surface, nullptr);
        // SDL_FillRect writes the mapped value without blending, so each hole's alpha replaces the
        // opaque fill rather than mixing with it.
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 10, 20, 30, 255));
        for (const Hole& hole : c.holes) {
            SDL_FillRect(surface.get(), &hole.area, SDL_MapRGBA(surface->format, 10, 20, 30, hole.alpha));
        }
        const SDL_Rect core = ImagePixels::opaqueCore(*surface);
        EXPECT_TRUE(SDL_RectEquals(&core, &c.core)) << core.x << "," << core.y << " " << core.w << " x " << core.h;
    }
}

// A 7x5 surface whose last pixel at 6,4 gets the case's alpha. RGB24 has no alpha channel, so the
// mapped alpha is dropped and the surface counts as opaque. The colour-key case expects "not
// opaque" even though no pixel is black, so the key alone decides.
TEST(TextureBackendTest, KnowsWhetherEveryPixelIsOpaque) {
    struct Case {
        const char* name;
        Uint32 format;
        Uint8 alphaOfOnePixel;
        bool colorKey;
        bool opaque;
    };
    const Case cases[] = {
        {"no alpha channel", SDL_PIXELFORMAT_RGB24, 255, false, true},
        {"alpha, all opaque", SDL_PIXELFORMAT_RGBA32, 255, false, true},
        {"alpha, one pixel at 254", SDL_PIXELFORMAT_RGBA32, 254, false, false},
        {"alpha, one pixel clear", SDL_PIXELFORMAT_ARGB8888, 0, false, false},
        {"colour key", SDL_PIXELFORMAT_RGB24, 255, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, c.format));
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 10, 20, 30, 255));
        const SDL_Rect lastPixel{6, 4, 1, 1};
        SDL_FillRect(surface.get(), &lastPixel, SDL_MapRGBA(surface->format, 10, 20, 30, c.alphaOfOnePixel));
        if (c.colorKey) SDL_SetColorKey(surface.get(), SDL_TRUE, SDL_MapRGB(surface->format, 0, 0, 0));
        // Backend takes ownership of the surface through the move.
        EXPECT_EQ(Texture2D::Backend(std::move(surface)).isOpaque(), c.opaque);
    }
}

} // namespace
