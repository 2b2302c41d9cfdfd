/*
 * Tests the headless harness that runs the engine without a window: it builds a scene, advances
 * frames with step, reads the frame back with capture and feeds in touches and focus loss. Each
 * test constructs a Headless harness from a frame size and, where images are needed, a temporary
 * resource folder. It then runs a scene before stepping or sending input. Captured images are
 * queried in design points with y up, while savePng writes rows from the top for SDL_image to read
 * back. The touch tests turn what a one-by-one listener hears into strings and compare the whole
 * sequence at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"
#include "support/Colors.h"
#include "support/ResourceFolder.h"

using namespace cocos2d;
using testsupport::near;

namespace {

TEST(HeadlessTest, CapturesTheFrameAndSavesItAsPng) {
    testsupport::ResourceFolder folder;
    // The image is 100 by 100, so the sprite centred on (300, 200) spans x 250 to 350. The probe
    // at (400, 200) below falls outside it.
    folder.writeImage("green.png", 100, 100, Color3B::GREEN);
    cocos2d::testing::Headless harness(Size(640, 360), folder.path());
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::create("green.png");
    sprite->setPosition(Vec2(300, 200));
    scene->addChild(sprite);
    harness.runWithScene(scene);
    // The Director is a process-wide singleton whose frame total carries over between tests, so
    // only the difference is checked.
    const unsigned long before = Director::getInstance()->getTotalFrames();
    harness.step(3);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), before + 3);

    const cocos2d::testing::Image frame = harness.capture();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 360);
    EXPECT_TRUE(near(frame.colorAt(Vec2(300, 200)), Color3B::GREEN));
    EXPECT_TRUE(near(frame.colorAt(Vec2(400, 200)), Color3B::BLACK));
    // Design points map with y up: (0, 0) is the bottom-left pixel.
    EXPECT_TRUE(near(frame.colorAt(Vec2(0, 0)), Color3B::BLACK));

    // Reading the file back with SDL_image checks the PNG itself, not just the in-memory Image.
    const std::string png = folder.file("frame.png");
    ASSERT_TRUE(frame.savePng(png));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 640);
    EXPECT_EQ(loaded->h, 360);
    // Converting to RGBA32 fixes the byte order as R, G, B, A whatever format the PNG loaded in,
    // so +1 below is green and +0 is red.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
    // The frame is 640 by 360 for a 1920 by 1080 design area, so the scale is 1/3. Design (300,
    // 200) gives x = 100 and y = 66.7 from the bottom, which is row 360 - 66.7 ≈ 293 from the top.
    const int x = 100; // design (300, 200) at scale 1/3, rows from the top
    const int y = 293;
    // Each row is pitch bytes long and each pixel 4 bytes, so this indexes the green byte of pixel
    // (100, 293).
    EXPECT_GT(pixels[y * rgba->pitch + x * 4 + 1], 200);
    EXPECT_LT(pixels[y * rgba->pitch + x * 4], 50);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
}

// Without drawing, a frame still runs its actions, updates and scene
// changes; the picture stays the last one drawn until drawing is back on.
TEST(HeadlessTest, StepsWithoutDrawingRunEverythingButTheDrawing) {
    testsupport::ResourceFolder folder;
    folder.writeImage("green.png", 100, 100, Color3B::GREEN);
    cocos2d::testing::Headless harness(Size(640, 360), folder.path());
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::create("green.png");
    sprite->setPosition(Vec2(300, 200));
    scene->addChild(sprite);
    harness.runWithScene(scene);
    // One drawn frame so the capture below has a picture showing the sprite at (300, 200).
    harness.step();

    harness.setDrawing(false);
    sprite->runAction(MoveBy::create(0.5f, Vec2(600, 0)));
    const unsigned long before = Director::getInstance()->getTotalFrames();
    // The 40 steps must cover at least the action's 0.5 s, so the sprite ends at 300 + 600 = 900
    // although nothing is drawn.
    harness.step(40);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), before + 40);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 900.0f);
    Scene* next = Scene::create();
    Director::getInstance()->replaceScene(next);
    harness.step();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    // The sprite has moved and its scene has been replaced, yet the capture still shows the last
    // drawn frame.
    EXPECT_TRUE(near(harness.capture().colorAt(Vec2(300, 200)), Color3B::GREEN)) << "nothing drawn since";

    harness.setDrawing(true);
    harness.step();
    // The running scene is now the empty next, so the first frame drawn after re-enabling is black
    // where the sprite was.
    EXPECT_TRUE(near(harness.capture().colorAt(Vec2(300, 200)), Color3B::BLACK));
}

TEST(HeadlessTest, SetsUpTheDesignAreaAndResourceRoot) {
    testsupport::ResourceFolder folder;
    cocos2d::testing::Headless harness(Size(1000, 1000), folder.path());
    GLView* view = Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    // The design area stays 1920 by 1080 whatever the frame size, even for a square 1000 by 1000
    // frame.
    EXPECT_EQ(view->getDesignResolutionSize(), Size(1920, 1080));
    EXPECT_EQ(view->getFrameSize(), Size(1000, 1000));
    EXPECT_EQ(FileUtils::getInstance()->getResourceRoot(), folder.path());
}

TEST(HeadlessTest, FreesEveryEngineObjectWhenDestroyed) {
    testsupport::ResourceFolder folder;
    folder.writeImage("green.png", 10, 10, Color3B::GREEN);
    // Counted before the harness exists, so the comparison below covers only objects made inside
    // the block.
    const long before = Ref::liveObjectCount();
    {
        cocos2d::testing::Headless harness(Size(320, 180), folder.path());
        Scene* scene = Scene::create();
        for (int i = 0; i < 5; ++i) scene->addChild(Sprite::create("green.png"));
        Sprite* kept = Sprite::create("green.png");
        kept->retain(); // let go before the harness goes
        harness.runWithScene(scene);
        harness.step(2);
        // Released while the harness is alive, so only the harness's own teardown is left to free
        // the sprite with the scene.
        kept->release();
        // This object is never retained, so only draining the autorelease pool when the harness is
        // destroyed brings the count back.
        Sprite::create("green.png"); // still in the autorelease pool
    }
    EXPECT_EQ(Ref::liveObjectCount(), before);
    // The texture cache must also be empty, so the shared green.png texture does not outlive the
    // harness.
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u);
}

// "<phase> <id> <x>,<y>": what a listener heard, at the design point (y up).
std::string heardAs(const char* phase, Touch* touch) {
    // getLocation reports the design point; the cast truncates, so 100.7 would be heard as 100.
    const Vec2 at = touch->getLocation();
    return std::string(phase) + " " + std::to_string(touch->getID()) + " " + std::to_string(static_cast<int>(at.x)) +
           "," + std::to_string(static_cast<int>(at.y));
}

// Tests outside the engine feed touches only through the harness: every
// phase must arrive, at the design point given (y up), for the touch named.
TEST(HeadlessTest, TouchesArriveInEveryPhaseAtTheirDesignPoints) {
    // No resource folder is needed here, since the scene loads no images.
    cocos2d::testing::Headless harness(Size(320, 180));
    Scene* scene = Scene::create();
    std::vector<std::string> heard;
    auto note = [&heard](const char* phase, Touch* touch) { heard.push_back(heardAs(phase, touch)); };
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&note](Touch* touch, Event*) {
        note("began", touch);
        return true;
    };
    listener->onTouchMoved = [&note](Touch* touch, Event*) { note("moved", touch); };
    listener->onTouchEnded = [&note](Touch* touch, Event*) { note("ended", touch); };
    listener->onTouchCancelled = [&note](Touch* touch, Event*) { note("cancelled", touch); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    harness.runWithScene(scene);

    // Touches given without an id use id 0, as the expected "began 0" shows. They are dispatched
    // at once, without a step.
    harness.touchBegan(Vec2(100, 200));
    harness.touchMoved(Vec2(300, 1000));
    harness.touchEnded(Vec2(1900, 10));
    // Touch 3 begins only after touch 0 has ended, so each phase below belongs to one touch.
    harness.touchBegan(Vec2(960, 540), 3);
    harness.touchCancelled(Vec2(50, 60), 3);
    harness.touchMoved(Vec2(70, 80), 3); // over: heard by nobody
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0 100,200", "moved 0 300,1000", "ended 0 1900,10",
                                               "began 3 960,540", "cancelled 3 50,60"}));
}

// A press the harness gave is held as the window's would be: losing the
// focus cancels it at the next step, where it last was, and only once.
TEST(HeadlessTest, LosingTheFocusCancelsEveryHeldTouchTheHarnessGave) {
    // Only ended and cancelled are recorded; began just claims the touch by returning true.
    cocos2d::testing::Headless harness(Size(320, 180));
    Scene* scene = Scene::create();
    std::vector<std::string> heard;
    auto note = [&heard](const char* phase, Touch* touch) { heard.push_back(heardAs(phase, touch)); };
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [&note](Touch* touch, Event*) { note("ended", touch); };
    listener->onTouchCancelled = [&note](Touch* touch, Event*) { note("cancelled", touch); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    harness.runWithScene(scene);
    harness.step();

    harness.touchBegan(Vec2(100, 200));
    harness.touchMoved(Vec2(150, 250));
    // Touches 2 and 4 join the still-held touch 0; touch 4 ends at once, so only 0 and 2 are held
    // when focus is lost.
    harness.touchBegan(Vec2(500, 600), 2);
    harness.touchBegan(Vec2(700, 800), 4);
    harness.touchEnded(Vec2(710, 810), 4);
    heard.clear();

    // The focus loss is queued like a desktop event and only takes effect inside the next step.
    harness.loseFocus();
    EXPECT_TRUE(heard.empty()) << "the desktop's report arrives with the next step";
    harness.step();
    // Each held touch is cancelled where it last was: touch 0 at its moved point (150, 250), touch
    // 2 at its start (500, 600).
    EXPECT_EQ(heard, (std::vector<std::string>{"cancelled 0 150,250", "cancelled 2 500,600"}));

    // Their late ends are heard by nobody; a new press is a touch again.
    heard.clear();
    // Touch 0 was already cancelled, so this end reaches no listener.
    harness.touchEnded(Vec2(150, 250));
    // A second focus loss with nothing held cancels nothing.
    harness.loseFocus();
    harness.step();
    EXPECT_TRUE(heard.empty());
    // Id 2 was freed by its cancellation, so reusing it starts a new touch whose end is heard.
    harness.touchBegan(Vec2(300, 300), 2);
    harness.touchEnded(Vec2(320, 300), 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"ended 2 320,300"}));
}

} // namespace
