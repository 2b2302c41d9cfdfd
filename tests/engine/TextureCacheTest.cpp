#include <gtest/gtest.h>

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
    EXPECT_EQ(cache.addImage("red.png"), red);
    EXPECT_NE(cache.addImage("nested/blue.png"), nullptr);
    EXPECT_EQ(cache.getTextureCount(), 2u);

    Sprite* a = Sprite::create("red.png");
    Sprite* b = Sprite::create("red.png");
    EXPECT_EQ(a->getTexture(), b->getTexture());
}

TEST_F(TextureCacheTest, RemoveUnusedTexturesKeepsTheOnesInUse) {
    cocos2d::testing::Headless harness(Size(480, 270), folder.path());
    TextureCache& cache = TextureCache::getInstance();
    Sprite* user = Sprite::create("red.png");
    user->retain();
    cache.addImage("nested/blue.png");
    AutoreleasePool::getInstance().clear(); // as the end of a frame does
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(cache.addImage("red.png"), user->getTexture());
    user->release();
}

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

// Game objects are built in tests without a window; their images are drawn
// once a window exists.
TEST_F(TextureCacheTest, ImagesLoadedBeforeAnyWindowAreDrawnLater) {
    FileUtils::getInstance()->setResourceRoot(folder.path());
    Sprite* early = Sprite::create("red.png");
    ASSERT_EQ(early->getContentSize(), Size(30, 20));
    early->retain();

    cocos2d::testing::Headless harness(Size(960, 540), folder.path());
    Scene* scene = Scene::create();
    early->setPosition(Vec2(960, 540));
    early->setScale(10.0f);
    scene->addChild(early);
    early->release();
    harness.runWithScene(scene);
    harness.step();
    EXPECT_TRUE(near(harness.capture().colorAt(Vec2(960, 540)), Color3B::RED));
}

// Opaque images are later drawn without blending, so one stray transparent
// pixel must be enough to keep an image blended.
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
        EXPECT_EQ(Texture2D::Backend(std::move(surface)).isOpaque(), c.opaque);
    }
}

} // namespace
