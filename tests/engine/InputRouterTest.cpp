/*
 * Tests how desktop keys and controller input reach the game. SDL events pushed onto the queue, or
 * equivalent harness calls, become engine key codes and controller key events on the next step.
 * These go to keyboard and controller listeners on nodes of the running scene. The fixture's SetUp
 * runs a scene with one listening node; listen records every press and release as a string in
 * heard and keeps the last axis value. The tests cover which keys are named or held back,
 * auto-repeat, listener order, a disabled dispatcher, buttons and unplugging, stick hysteresis,
 * and focus loss releasing everything held.
 */
#include "InputRouter.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "EngineAccess.h"
#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"

using namespace cocos2d;
using KeyCode = EventKeyboard::KeyCode;
using Pad = Controller::Key;

namespace {

// Keys and controller buttons as the desktop sends them, through the view's
// event queue, heard by one keyboard and one controller listener.
class InputRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The node listens with an empty prefix, so its lines compare directly with the strings
        // built by down, up, padDown and padUp.
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        listen(node, "");
        // Headless is a member, so it is constructed before SetUp runs and the Director already
        // exists here.
        harness.runWithScene(scene);
    }

    // Both listeners use scene-graph priority on the given node, so nodes outside the running
    // scene hear nothing and removed nodes stop hearing. Each recorded line is the prefix, the
    // phase and the key as its integer value.
    void listen(Node* on, const std::string& prefix) {
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this, prefix](KeyCode code, Event*) {
            heard.push_back(prefix + "down " + std::to_string(static_cast<int>(code)));
        };
        keys->onKeyReleased = [this, prefix](KeyCode code, Event*) {
            heard.push_back(prefix + "up " + std::to_string(static_cast<int>(code)));
        };
        dispatcher().addEventListenerWithSceneGraphPriority(keys, on);
        auto* pad = EventListenerController::create();
        pad->onKeyDown = [this, prefix](Controller*, Pad key, Event*) {
            heard.push_back(prefix + "pad down " + std::to_string(static_cast<int>(key)));
        };
        pad->onKeyUp = [this, prefix](Controller*, Pad key, Event*) {
            heard.push_back(prefix + "pad up " + std::to_string(static_cast<int>(key)));
        };
        // The axis handler ignores the prefix; with several listening nodes the last one called
        // sets lastAxis.
        pad->onAxisEvent = [this](Controller* controller, Pad axis, Event*) {
            lastAxis = controller->getAxisValue(axis);
        };
        dispatcher().addEventListenerWithSceneGraphPriority(pad, on);
    }

    static EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

    // The event is zero-initialised so all fields not set here are zero. A nonzero repeat marks an
    // auto-repeat, and SDL_PushEvent queues it for the harness's next step.
    static void push(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    }

    static std::string down(KeyCode code) { return "down " + std::to_string(static_cast<int>(code)); }
    static std::string up(KeyCode code) { return "up " + std::to_string(static_cast<int>(code)); }
    static std::string padDown(Pad key) { return "pad down " + std::to_string(static_cast<int>(key)); }
    static std::string padUp(Pad key) { return "pad up " + std::to_string(static_cast<int>(key)); }

    // Plugs in the virtual pad and lets the view open it.
    void plug() {
        ASSERT_TRUE(harness.plugController());
        harness.step(1);
    }

    cocos2d::testing::Headless harness;
    Scene* scene = nullptr;
    Node* node = nullptr;
    std::vector<std::string> heard;
    // -2 lies outside the axis range of -1 to 1, so it shows that no axis event has arrived yet.
    float lastAxis = -2.0f;
};

struct KeyCase {
    SDL_Keycode sym;
    Uint16 mod;
    // The trailing three cases (F11, Alt+Enter and Shift alone) expect KEY_NONE, so no line may be
    // heard for them.
    KeyCode expected; // KEY_NONE: the game hears nothing
};

TEST_F(InputRouterTest, NamesTheKeysTheGameUsesAndKeepsTheWindowsOwn) {
    const KeyCase cases[] = {
        {SDLK_RETURN, KMOD_NONE, KeyCode::KEY_ENTER},
        {SDLK_KP_ENTER, KMOD_NONE, KeyCode::KEY_ENTER},
        {SDLK_SPACE, KMOD_NONE, KeyCode::KEY_SPACE},
        {SDLK_ESCAPE, KMOD_NONE, KeyCode::KEY_ESCAPE},
        {SDLK_LEFT, KMOD_NONE, KeyCode::KEY_LEFT_ARROW},
        {SDLK_RIGHT, KMOD_NONE, KeyCode::KEY_RIGHT_ARROW},
        {SDLK_a, KMOD_NONE, KeyCode::KEY_A},
        {SDLK_d, KMOD_NONE, KeyCode::KEY_D},
        {SDLK_m, KMOD_NONE, KeyCode::KEY_M},
        {SDLK_p, KMOD_NONE, KeyCode::KEY_P},
        {SDLK_z, KMOD_NONE, KeyCode::KEY_Z},
        {SDLK_0, KMOD_NONE, KeyCode::KEY_0},
        {SDLK_9, KMOD_NONE, KeyCode::KEY_9},
        {SDLK_F11, KMOD_NONE, KeyCode::KEY_NONE},
        {SDLK_RETURN, KMOD_LALT, KeyCode::KEY_NONE},
        {SDLK_LSHIFT, KMOD_NONE, KeyCode::KEY_NONE},
    };
    for (const KeyCase& c : cases) {
        heard.clear();
        // Down and up are queued together and handled in one step, so each case must yield exactly
        // a down followed by an up.
        push(SDL_KEYDOWN, c.sym, c.mod);
        push(SDL_KEYUP, c.sym, c.mod);
        harness.step(1);
        const std::vector<std::string> expected = c.expected == KeyCode::KEY_NONE
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{down(c.expected), up(c.expected)};
        EXPECT_EQ(heard, expected) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
    }
}

TEST_F(InputRouterTest, AutoRepeatIsNoNewPressAndAHeldKeyIsPressedOnce) {
    push(SDL_KEYDOWN, SDLK_RIGHT);
    // These two carry the repeat flag and must not be heard as new presses.
    push(SDL_KEYDOWN, SDLK_RIGHT, KMOD_NONE, 1);
    push(SDL_KEYDOWN, SDLK_RIGHT, KMOD_NONE, 1);
    harness.step(1);
    // A second plain key-down while the key is still down is not a new press either. The two ups
    // that follow give one release.
    push(SDL_KEYDOWN, SDLK_RIGHT); // a lost release: still the same press
    push(SDL_KEYUP, SDLK_RIGHT);
    push(SDL_KEYUP, SDLK_RIGHT);
    harness.step(1);
    EXPECT_EQ(heard, (std::vector<std::string>{down(KeyCode::KEY_RIGHT_ARROW), up(KeyCode::KEY_RIGHT_ARROW)}));
}

TEST_F(InputRouterTest, HarnessKeysTakeTheSamePath) {
    // Harness keys are queued like desktop events, so nothing is heard until the step.
    harness.keyPressed(KeyCode::KEY_ENTER);
    EXPECT_TRUE(heard.empty()) << "delivered with the next step";
    harness.step(1);
    harness.keyReleased(KeyCode::KEY_ENTER);
    harness.step(1);
    EXPECT_EQ(heard, (std::vector<std::string>{down(KeyCode::KEY_ENTER), up(KeyCode::KEY_ENTER)}));
}

TEST_F(InputRouterTest, OnlyNodesInTheRunningSceneHearAndTheTopOneFirst) {
    Node* top = Node::create();
    // Added at z-order 1 above node, so its listeners are expected before node's.
    scene->addChild(top, 1);
    listen(top, "top ");
    // loose is never added, so its listeners never hear, although they are registered.
    Node* loose = Node::create(); // never added: not running
    listen(loose, "loose ");
    harness.keyPressed(KeyCode::KEY_SPACE);
    harness.step(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"top " + down(KeyCode::KEY_SPACE), down(KeyCode::KEY_SPACE)}));

    node->removeFromParent(); // its listeners go with its cleanup
    heard.clear();
    harness.keyReleased(KeyCode::KEY_SPACE);
    harness.step(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"top " + up(KeyCode::KEY_SPACE)}));
}

TEST_F(InputRouterTest, WhileDisabledAPressIsDroppedWithItsRelease) {
    // While the dispatcher is disabled, both presses below are dropped.
    dispatcher().setEnabled(false);
    harness.keyPressed(KeyCode::KEY_LEFT_ARROW); // pressed during a transition
    harness.keyPressed(KeyCode::KEY_RIGHT_ARROW);
    harness.step(1);
    dispatcher().setEnabled(true);
    // The left arrow's press was never delivered, so its release after re-enabling is dropped too.
    harness.keyReleased(KeyCode::KEY_LEFT_ARROW);
    harness.step(1);
    EXPECT_TRUE(heard.empty());
    // Held down through the transition: it takes a new press.
    harness.keyReleased(KeyCode::KEY_RIGHT_ARROW);
    harness.keyPressed(KeyCode::KEY_RIGHT_ARROW);
    harness.step(1);
    EXPECT_EQ(heard, (std::vector<std::string>{down(KeyCode::KEY_RIGHT_ARROW)}));
}

TEST_F(InputRouterTest, ControllerButtonsArriveAndUnpluggingReleasesThem) {
    plug();
    harness.controllerButton(Pad::BUTTON_A, true);
    harness.controllerButton(Pad::BUTTON_START, true);
    harness.step(1);
    harness.controllerButton(Pad::BUTTON_A, false);
    harness.controllerButton(Pad::BUTTON_DPAD_LEFT, true);
    harness.step(1);
    EXPECT_EQ(heard, (std::vector<std::string>{padDown(Pad::BUTTON_A), padDown(Pad::BUTTON_START), padUp(Pad::BUTTON_A),
                                               padDown(Pad::BUTTON_DPAD_LEFT)}));
    heard.clear();
    harness.unplugController();
    harness.step(1);
    ASSERT_EQ(heard.size(), 2u) << "Start and the d-pad were held";
    // The order of the two releases is not fixed, so each is counted rather than compared in
    // sequence.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), padUp(Pad::BUTTON_START)), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), padUp(Pad::BUTTON_DPAD_LEFT)), 1);
}

struct StickStep {
    float x;
    const char* heard; // "" nothing, else the stick button pressed or released
};

// The steps show the hysteresis: 0.45 does not press but 0.6 does, so the press line lies between
// them. Once pressed, 0.4 holds but 0.28 releases, so the release line lies between those.
TEST_F(InputRouterTest, TheLeftStickPressesLeftAndRightWithHysteresis) {
    plug();
    const StickStep steps[] = {
        {0.2f, ""},                          // within the dead zone
        {0.45f, ""},                         // not yet far enough
        {0.6f, "pad down LEFT_STICK_RIGHT"}, // pressed
        {0.4f, ""},                          // wobbling back stays pressed
        {0.55f, ""},                         // and pressed once only
        {0.28f, "pad up LEFT_STICK_RIGHT"},  // back within the release line
        {-0.7f, "pad down LEFT_STICK_LEFT"},
        {0.8f, "pad up LEFT_STICK_LEFT|pad down LEFT_STICK_RIGHT"}, // flicked across: released first
        {0.0f, "pad up LEFT_STICK_RIGHT"},
    };
    // Replaces the trailing number of a line with the stick key's name when it matches one of the
    // two. The last space found by rfind separates the number.
    const auto named = [](std::string line) {
        for (auto [key, name] : {std::pair{Pad::LEFT_STICK_LEFT, "LEFT_STICK_LEFT"},
                                 std::pair{Pad::LEFT_STICK_RIGHT, "LEFT_STICK_RIGHT"}}) {
            const std::string number = std::to_string(static_cast<int>(key));
            const std::size_t at = line.rfind(' ');
            if (line.substr(at + 1) == number) line = line.substr(0, at + 1) + name;
        }
        return line;
    };
    for (const StickStep& step : steps) {
        heard.clear();
        harness.controllerAxis(Pad::JOYSTICK_LEFT_X, step.x);
        harness.step(1);
        std::string joined;
        // Lines heard in one step are joined with "|", so the flick across zero must give the
        // release before the new press.
        for (const std::string& line : heard) joined += (joined.empty() ? "" : "|") + named(line);
        EXPECT_EQ(joined, step.heard) << "x " << step.x;
        // Within DEAD_ZONE the listener should see 0, so 0.2 (said to be inside the dead zone)
        // reads 0; otherwise the raw x.
        const float expectedAxis = std::abs(step.x) < Controller::DEAD_ZONE ? 0.0f : step.x;
        EXPECT_NEAR(lastAxis, expectedAxis, 1e-3f) << "x " << step.x;
    }
}

TEST_F(InputRouterTest, LosingTheFocusLetsGoOfKeysButtonsAndTheStickAtOnce) {
    plug();
    harness.keyPressed(KeyCode::KEY_RIGHT_ARROW);
    harness.keyPressed(KeyCode::KEY_D);
    harness.controllerButton(Pad::BUTTON_DPAD_RIGHT, true);
    harness.controllerAxis(Pad::JOYSTICK_LEFT_X, 1.0f);
    harness.step(1);
    // Two keys, one button and the stick pushed right give four presses.
    ASSERT_EQ(heard.size(), 4u);
    heard.clear();

    harness.loseFocus();
    harness.step(1);
    // Focus loss releases all four held inputs within one step, each exactly once, in no fixed
    // order.
    EXPECT_EQ(heard.size(), 4u);
    for (const std::string& expected : {up(KeyCode::KEY_RIGHT_ARROW), up(KeyCode::KEY_D), padUp(Pad::BUTTON_DPAD_RIGHT),
                                        padUp(Pad::LEFT_STICK_RIGHT)}) {
        EXPECT_EQ(std::count(heard.begin(), heard.end(), expected), 1) << expected;
    }
    // The real releases that come later are no second release.
    heard.clear();
    harness.keyReleased(KeyCode::KEY_RIGHT_ARROW);
    harness.controllerButton(Pad::BUTTON_DPAD_RIGHT, false);
    harness.controllerAxis(Pad::JOYSTICK_LEFT_X, 0.0f);
    harness.step(1);
    // The physical releases arriving afterwards find nothing held, so no second release is heard.
    EXPECT_TRUE(heard.empty());
}

} // namespace
