/*
 * Checks `FullscreenSwitch::decide`, which turns the window's SDL flags, window size, display size
 * and the remembered maximised state into one step for the fullscreen key. The step says whether
 * to enter, whether to first take over a fullscreen the window manager made, whether to remember a
 * maximised window, and whether to maximise again after leaving. Each row of `CASES` is one window
 * state with the step it must produce, and the decision needs no real window.
 */
#include <gtest/gtest.h>

#include "FullscreenSwitch.h"

using namespace cocos2d;

namespace {

constexpr SDL_Point DISPLAY{1920, 1080};
// An unknown display size is (-1, -1). No window size can match it, so the size test never reads
// it as fullscreen.
constexpr SDL_Point UNKNOWN_DISPLAY{-1, -1};

// The fields after `wasMaximized` are the expected step.
struct Case {
    const char* name;
    Uint32 flags;
    SDL_Point window;
    SDL_Point display;
    bool wasMaximized;
    bool enter;
    bool adoptFirst;
    bool noteMaximized;
    bool maximizeAfter;
};

// A window is taken as fullscreen only when a fullscreen flag is set or its size equals the
// display's in both directions. Otherwise the key enters.
const Case CASES[] = {
    {"a plain window", SDL_WINDOW_SHOWN, {1600, 900}, DISPLAY, false, true, false, false, false},
    // The window manager's title bar keeps a maximised window off the full size.
    {"maximised", SDL_WINDOW_MAXIMIZED, {1920, 1061}, DISPLAY, false, true, false, true, false},
    {"fullscreen by this key", SDL_WINDOW_FULLSCREEN_DESKTOP, DISPLAY, DISPLAY, false, false, false, false, false},
    {"fullscreen by this key from maximised", SDL_WINDOW_FULLSCREEN_DESKTOP, DISPLAY, DISPLAY, true, false, false,
     false, true},
    {"fullscreen, own display mode", SDL_WINDOW_FULLSCREEN, {1280, 720}, DISPLAY, false, false, false, false, false},
    // SDL's flags do not show it; the size does.
    {"fullscreen by the window manager", SDL_WINDOW_SHOWN, DISPLAY, DISPLAY, false, false, true, false, false},
    {"covering only one side", SDL_WINDOW_SHOWN, {1920, 1000}, DISPLAY, false, true, false, false, false},
    {"display unknown", SDL_WINDOW_SHOWN, {1920, 1080}, UNKNOWN_DISPLAY, false, true, false, false, false},
};

TEST(FullscreenSwitchTest, OnePressLeavesAnyFullscreenAndEntersFromAnyOtherState) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const FullscreenSwitch step = FullscreenSwitch::decide(c.flags, c.window, c.display, c.wasMaximized);
        EXPECT_EQ(step.enter, c.enter);
        EXPECT_EQ(step.adoptFirst, c.adoptFirst);
        EXPECT_EQ(step.noteMaximized, c.noteMaximized);
        EXPECT_EQ(step.maximizeAfter, c.maximizeAfter);
    }
}

} // namespace
