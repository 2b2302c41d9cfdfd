#include <gtest/gtest.h>

#include <functional>

#include <SDL.h>

#include "TextureStreamer.h"
#include "cocos2d.h"
#include "support/LogCapture.h"
#include "support/engine/SdlEvents.h"

using namespace cocos2d;
using testsupport::pushWindowEvent;

namespace {

constexpr float INTERVAL = 1.0f / 60.0f;

// Calls back once per frame with the frame's number (from 1) and time.
class FrameProbe : public Node {
public:
    CC_CREATABLE;
    bool init(std::function<void(int, float)> onFrame) {
        if (!Node::init()) return false;
        onFrame_ = std::move(onFrame);
        scheduleUpdate();
        return true;
    }
    void update(float dt) override { onFrame_(++frames_, dt); }

private:
    std::function<void(int, float)> onFrame_;
    int frames_ = 0;
};

// Runs a scene in a small window; `onFrame` steers the run.
class LoopApp : public Application {
public:
    explicit LoopApp(std::function<void(LoopApp&, int)> onFrame) : onFrame_(std::move(onFrame)) {}

    void initGLContextAttrs() override { ++contextAsked; }
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->setOpenGLView(GLViewImpl::createWithRect("Loop", Rect(0, 0, 320, 180)));
        director->setAnimationInterval(INTERVAL);
        Scene* scene = Scene::create();
        scene->addChild(createWithInit<FrameProbe>([this](int frame, float dt) {
            frameTimes.push_back(dt);
            onFrame_(*this, frame);
        }));
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        ++background;
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foreground;
        Director::getInstance()->startAnimation();
    }
    void applicationWillTerminate() override {
        ++terminating;
        windowAtTheEnd = Director::getInstance()->getOpenGLView() != nullptr;
    }

    int contextAsked = 0;
    int terminating = 0;
    bool windowAtTheEnd = false;
    int background = 0;
    int foreground = 0;
    std::vector<float> frameTimes;

private:
    std::function<void(LoopApp&, int)> onFrame_;
};

Uint32 pushRestored(Uint32, void*) {
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    return 0;
}

Uint32 pushQuit(Uint32, void*) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
}

TEST(ApplicationTest, RunsFramesUntilTheDirectorEndsAndResumesWithANormalFrameTime) {
    const long liveBefore = Ref::liveObjectCount();
    // The decoding workers run while SDL does, and end with it.
    bool decodingInFrames = true;
    LoopApp app([&](LoopApp&, int frame) {
        decodingInFrames = decodingInFrames && TextureStreamer::running() != nullptr;
        if (frame == 3) {
            // Minimised for a while: the loop sleeps, then the window comes back.
            pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            SDL_InitSubSystem(SDL_INIT_TIMER);
            SDL_AddTimer(300, pushRestored, nullptr);
        }
        if (frame == 6) Director::getInstance()->end();
    });
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(decodingInFrames);
    EXPECT_EQ(TextureStreamer::running(), nullptr);

    EXPECT_EQ(app.contextAsked, 1);
    EXPECT_EQ(app.terminating, 1);
    EXPECT_TRUE(app.windowAtTheEnd);
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
    ASSERT_EQ(app.frameTimes.size(), 6u);
    EXPECT_FLOAT_EQ(app.frameTimes[0], INTERVAL);
    // The first frame after the pause does not get the time spent away.
    EXPECT_FLOAT_EQ(app.frameTimes[3], INTERVAL);
    for (float dt : app.frameTimes) {
        EXPECT_GE(dt, 0.0f);
        EXPECT_LE(dt, 0.1f);
    }
    EXPECT_EQ(Ref::liveObjectCount(), liveBefore);
}

// A browser's hidden tab gets no frames at all: when it is shown again, the
// hiding and the showing arrive in the same poll, after the time away.
TEST(ApplicationTest, AwayAndBackInOnePollIsTheBackgroundWithoutATimeJump) {
    LoopApp app([](LoopApp&, int frame) {
        if (frame == 3) {
            pushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
            pushWindowEvent(SDL_WINDOWEVENT_SHOWN);
            SDL_Delay(300); // away, longer than the longest frame time
        }
        if (frame == 5) Director::getInstance()->end();
    });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
    ASSERT_EQ(app.frameTimes.size(), 5u);
    EXPECT_FLOAT_EQ(app.frameTimes[3], INTERVAL);
}

TEST(ApplicationTest, AnUnfocusedWindowKeepsTheFramesComing) {
    LoopApp app([](LoopApp&, int frame) {
        if (frame == 3) {
            pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            // A loop that stopped would end here, short of frames.
            SDL_InitSubSystem(SDL_INIT_TIMER);
            SDL_AddTimer(3000, pushQuit, nullptr);
        }
        if (frame == 12) Director::getInstance()->end();
    });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.background, 0);
    EXPECT_EQ(app.frameTimes.size(), 12u);
}

TEST(ApplicationTest, ClosingTheWindowEndsTheRunNormally) {
    LoopApp app([](LoopApp&, int frame) {
        if (frame == 2) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.frameTimes.size(), 2u);
    // The application hears the end once, while its window is still there
    // to tell its size.
    EXPECT_EQ(app.terminating, 1);
    EXPECT_TRUE(app.windowAtTheEnd);
}

TEST(ApplicationTest, FailedLaunchEndsWithAnError) {
    struct FailingApp : Application {
        bool applicationDidFinishLaunching() override { return false; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    } app;
    testsupport::LogCapture log;
    EXPECT_NE(app.run(), 0);
    EXPECT_EQ(log.countContaining("launching failed"), 1u);
}

} // namespace
