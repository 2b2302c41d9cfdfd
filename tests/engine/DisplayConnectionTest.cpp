#include "cocos2d/DisplayConnection.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include <SDL.h>

using cocos2d::DisplayConnection;

// The window must open on the video system the check started: one stopped
// in between connects anew, and a display that resets when its last client
// leaves drops that new connection. (Tests run with SDL_VIDEODRIVER naming
// the offscreen driver, which counts as found.)
TEST(DisplayConnectionTest, TheVideoSystemRunsForAsLongAsTheConnectionIsHeld) {
    std::optional<DisplayConnection> display = DisplayConnection::open();
    ASSERT_TRUE(display.has_value());
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the check let go of the video system";

    std::optional<DisplayConnection> moved = std::move(display);
    display.reset();
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a moved-from connection let go of the hold";

    moved.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video system outlived its last hold";
}
