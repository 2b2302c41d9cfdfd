/*
 * Tests the SDL-backed `GLView` by pushing synthetic SDL events and letting the view poll them.
 * The fixture opens a headless 960 × 540 window over a 1920 × 1080 design area and runs a scene
 * whose listener claims every touch and records each phase, id and design point in `touches`. It
 * also empties SDL's queue, so each test sees only what it pushes. The tests cover mouse and
 * finger input as touches, window close, minimise or hide as background, focus loss, the
 * fullscreen keys, icon loading, and a real `GLViewImpl`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <SDL.h>

#include "EngineAccess.h"
#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"
#include "support/LogCapture.h"
#include "support/ResourceFolder.h"
#include "support/engine/SdlEvents.h"

using namespace cocos2d;
using testsupport::pushWindowEvent;

namespace {

// Records what the application hears from the window and, as the game
// does, stops the frames in the background.
class RecordingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {
        ++background;
        // Stopping the frames lets the tests check `isAnimating()` after going to the background.
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foreground;
        Director::getInstance()->startAnimation();
    }
    int background = 0;
    int foreground = 0;
};

struct TouchRecord {
    TouchPhase phase;
    int id;
    Vec2 location; // design points, y up
};

class GLViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 960 × 540 window pixels show the design area at half size.
        harness = std::make_unique<cocos2d::testing::Headless>(Size(960, 540));
        view = Director::getInstance()->getOpenGLView();
        Scene* scene = Scene::create();
        auto* listener = EventListenerTouchOneByOne::create();
        // Claiming every touch makes the moved, ended and cancelled phases reach this listener
        // too.
        listener->onTouchBegan = [this](Touch* touch, Event*) {
            touches.push_back({TouchPhase::BEGAN, touch->getID(), touch->getLocation()});
            return true;
        };
        listener->onTouchMoved = [this](Touch* touch, Event*) {
            touches.push_back({TouchPhase::MOVED, touch->getID(), touch->getLocation()});
        };
        listener->onTouchEnded = [this](Touch* touch, Event*) {
            touches.push_back({TouchPhase::ENDED, touch->getID(), touch->getLocation()});
        };
        listener->onTouchCancelled = [this](Touch* touch, Event*) {
            touches.push_back({TouchPhase::CANCELLED, touch->getID(), touch->getLocation()});
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        harness->runWithScene(scene);
        // Drops whatever SDL queued while the window was opening, so only the events a test pushes
        // get polled.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void push(SDL_Event event) { SDL_PushEvent(&event); }
    void mouseButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    void mouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // Finger x and y are fractions of the window, 0 to 1, as SDL reports them.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }

    std::unique_ptr<cocos2d::testing::Headless> harness;
    GLView* view = nullptr;
    std::vector<TouchRecord> touches;
};

// Window pixels are doubled and y is flipped against 1080. (480, 270) becomes (960, 540), (500,
// 100) becomes (1000, 1080 - 200) = (1000, 880), and (960, 0) becomes (1920, 1080). Motion with no
// left button held makes no touch.
TEST_F(GLViewTest, LeftMouseButtonIsTouchZeroInDesignPoints) {
    mouseMotion(10, 10);                                        // no button: ignored
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10); // other buttons: ignored
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 480, 270);
    mouseMotion(500, 100);
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 960, 0);
    mouseMotion(20, 20);
    EngineAccess::pollEvents(*view);

    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, TouchPhase::BEGAN);
    EXPECT_EQ(touches[0].id, 0);
    EXPECT_EQ(touches[0].location, Vec2(960, 540));
    EXPECT_EQ(touches[1].phase, TouchPhase::MOVED);
    EXPECT_EQ(touches[1].location, Vec2(1000, 880));
    EXPECT_EQ(touches[2].phase, TouchPhase::ENDED);
    EXPECT_EQ(touches[2].location, Vec2(1920, 1080));
}

// Fingers take the lowest free id from 1, since 0 belongs to the mouse. (0.25, 0.5) maps to (480,
// 540) and (0.5, 0.25) to (960, 1080 - 270) = (960, 810). Once finger 77 is lifted, id 1 is free
// for finger 99.
TEST_F(GLViewTest, FingersAreFurtherTouchesNumberedFromOne) {
    finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 88, 0.75f, 0.5f);
    finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f);
    finger(SDL_FINGERUP, 77, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f); // takes the freed id
    EngineAccess::pollEvents(*view);

    ASSERT_EQ(touches.size(), 5u);
    EXPECT_EQ(touches[0].id, 1);
    EXPECT_EQ(touches[0].location, Vec2(480, 540));
    EXPECT_EQ(touches[1].id, 2);
    EXPECT_EQ(touches[2].phase, TouchPhase::MOVED);
    EXPECT_EQ(touches[2].id, 1);
    EXPECT_EQ(touches[2].location, Vec2(960, 810));
    EXPECT_EQ(touches[3].phase, TouchPhase::ENDED);
    EXPECT_EQ(touches[4].phase, TouchPhase::BEGAN);
    EXPECT_EQ(touches[4].id, 1);
}

// A close event only raises the flag. It is up to the frame loop to end.
TEST_F(GLViewTest, ClosingTheWindowAsksTheLoopToEnd) {
    EXPECT_FALSE(EngineAccess::windowShouldClose(*view));
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EngineAccess::pollEvents(*view);
    EXPECT_TRUE(EngineAccess::windowShouldClose(*view));
}

// Every case is a pair of changes in which one or two events arrive. Each pair must give exactly
// one background and then one foreground. `round` counts the pairs across cases, since `app` keeps
// its counts.
TEST_F(GLViewTest, MinimisingOrHidingIsTheBackgroundAnnouncedOncePerChange) {
    struct Case {
        const char* name;
        std::vector<Uint8> away;
        std::vector<Uint8> back;
    };
    const Case cases[] = {
        // X11 reports an iconified window as unmapped, then mapped again.
        {"iconified",
         {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED},
         {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED}},
        {"minimised, restored", {SDL_WINDOWEVENT_MINIMIZED}, {SDL_WINDOWEVENT_RESTORED}},
        {"minimised, maximised", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED}, {SDL_WINDOWEVENT_MAXIMIZED}},
        {"hidden, shown", {SDL_WINDOWEVENT_HIDDEN}, {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_SHOWN}},
    };
    RecordingApp app;
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        touches.clear();
        // Holds touch 0 down before the window goes away.
        mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 480, 270);
        for (Uint8 what : c.away) pushWindowEvent(what);
        EngineAccess::pollEvents(*view);
        ++round;
        EXPECT_EQ(app.background, round);
        EXPECT_EQ(app.foreground, round - 1);
        EXPECT_FALSE(Director::getInstance()->isAnimating());
        // A press held while the window went away is cancelled; letting go
        // afterwards ends nothing.
        mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 480, 270);
        for (Uint8 what : c.back) pushWindowEvent(what);
        EngineAccess::pollEvents(*view);
        EXPECT_EQ(app.background, round);
        EXPECT_EQ(app.foreground, round);
        // Only the began and the cancel are recorded, so the release made while away ends nothing.
        ASSERT_EQ(touches.size(), 2u);
        EXPECT_EQ(touches[1].phase, TouchPhase::CANCELLED);
    }
}

TEST_F(GLViewTest, LosingTheFocusCancelsHeldTouchesAndTheGameRunsOn) {
    RecordingApp app;
    Director* director = Director::getInstance();
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 720, 270);
    finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 88, 0.75f, 0.5f);
    // The mouse and both fingers are held as touches 0, 1 and 2 when the focus goes.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Released over the other window: SDL may still report it.
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 720, 270);
    finger(SDL_FINGERUP, 77, 0.25f, 0.5f);
    const unsigned long frames = director->getTotalFrames();
    // Runs three whole frames, which also poll the queued events.
    harness->step(3);

    EXPECT_EQ(app.background, 0);
    EXPECT_EQ(director->getTotalFrames(), frames + 3) << "frames stopped while unfocused";
    ASSERT_EQ(touches.size(), 6u);
    std::vector<int> cancelled;
    // The first three records are the began touches. The three cancels may come in any order, so
    // their ids are sorted before comparing.
    for (std::size_t i = 3; i < touches.size(); ++i) {
        EXPECT_EQ(touches[i].phase, TouchPhase::CANCELLED);
        cancelled.push_back(touches[i].id);
    }
    std::sort(cancelled.begin(), cancelled.end());
    EXPECT_EQ(cancelled, (std::vector<int>{0, 1, 2}));

    // The click that gives the focus back is an ordinary touch.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 720, 270);
    harness->step(1);
    ASSERT_EQ(touches.size(), 7u);
    EXPECT_EQ(touches[6].phase, TouchPhase::BEGAN);
    // (720, 270) doubled and flipped gives (1440, 540).
    EXPECT_EQ(touches[6].location, Vec2(1440, 540));
    EXPECT_EQ(app.foreground, 0);
}

TEST_F(GLViewTest, F11AndAltReturnToggleFullscreenOtherKeysDoNot) {
    struct Case {
        const char* name;
        SDL_Keycode key;
        Uint16 mod;
        Uint8 repeat;
        bool toggles;
    };
    const Case cases[] = {
        {"F11", SDLK_F11, KMOD_NONE, 0, true},
        {"F11 again", SDLK_F11, KMOD_NONE, 0, true},
        {"left Alt+Return", SDLK_RETURN, KMOD_LALT, 0, true},
        {"right Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, 0, true},
        {"F11 held", SDLK_F11, KMOD_NONE, 1, false},
        {"Return", SDLK_RETURN, KMOD_NONE, 0, false},
        {"Ctrl+Return", SDLK_RETURN, KMOD_LCTRL, 0, false},
        {"Alt+F", SDLK_f, KMOD_LALT, 0, false},
    };
    // Only a real window shows the fullscreen flag, so the test reads it back from SDL.
    SDL_Window* window = SDL_GetWindowFromID(testsupport::firstWindowId());
    ASSERT_NE(window, nullptr);
    auto fullscreen = [window] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; };
    // Each case compares with the state before it, so the toggling cases swap fullscreen on and
    // off in turn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool before = fullscreen();
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = testsupport::firstWindowId();
        e.key.keysym.sym = c.key;
        e.key.keysym.mod = c.mod;
        // A non-zero `repeat` marks a key held down, which does not toggle.
        e.key.repeat = c.repeat;
        push(e);
        EngineAccess::pollEvents(*view);
        EXPECT_EQ(fullscreen(), c.toggles ? !before : before);
    }
}

// A valid icon logs nothing. A missing one and an undecodable one each log one line, two in all.
TEST_F(GLViewTest, AMissingOrBrokenIconIsReportedOnce) {
    const testsupport::ResourceFolder folder;
    folder.write("broken.png", "not a picture");
    folder.writeImage("icon.png", 16, 16);
    FileUtils::getInstance()->setResourceRoot(folder.path());
    testsupport::LogCapture log;
    view->setIcon("icon.png");
    view->setIcon("absent.png");
    view->setIcon("broken.png");
    EXPECT_EQ(log.countContaining("GLView: cannot find the icon \"absent.png\""), 1u);
    EXPECT_EQ(log.countContaining("GLView: cannot decode the icon \"broken.png\""), 1u);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(GLViewImplTest, DesktopWindowIs16By9AndHonoursTheContextAttributes) {
    // The last argument 0 keeps any driver already named in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GLContextAttrs attrs;
    attrs.depthBits = 16;
    // The context attributes are static and outlive the view. They are reset to defaults at the
    // end so later tests do not inherit the 16-bit depth.
    GLView::setGLContextAttrs(attrs);
    EXPECT_EQ(GLView::getGLContextAttrs().depthBits, 16);
    {
        GLViewImpl* view = GLViewImpl::create("Puddlestep");
        ASSERT_NE(view, nullptr);
        // `create` hands back an autoreleased view. Retaining it keeps the view alive until the
        // matching release.
        view->retain();
        const Size frame = view->getFrameSize();
        EXPECT_GE(frame.width, 640.0f);
        EXPECT_NEAR(frame.width / frame.height, 16.0f / 9.0f, 0.01f);
        int depth = 0;
        // The offscreen driver may make no GL context, so the depth is checked only when there is
        // one.
        if (SDL_GL_GetCurrentContext() != nullptr) {
            SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
            EXPECT_GE(depth, 16);
        }
        // Until the game sets one the director's default design size holds.
        EXPECT_EQ(view->getDesignResolutionSize(), Size::ZERO);
        view->setFrameSize(800, 600);
        EXPECT_EQ(view->getFrameSize(), Size(800, 600));
        view->release();
    }
    GLContextAttrs defaults;
    GLView::setGLContextAttrs(defaults);
    // Clearing the pool frees the released view, and `SDL_Quit` then ends the video system this
    // test started.
    AutoreleasePool::getInstance().clear();
    SDL_Quit();
}

} // namespace
