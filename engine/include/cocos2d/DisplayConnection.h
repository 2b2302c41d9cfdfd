#pragma once
#include <optional>

namespace cocos2d {

// The desktop's display, found once and held: the video system that the
// check started keeps running, and the window opens on its connection. A
// check that let go of its connection could fail the window it vouched for:
// an X server with no other client (Xvfb, a bare server) resets as its last
// client leaves and drops whoever connects meanwhile, and SDL, finding no
// X11, falls back to a driver nobody sees. Held for the whole run; the
// engine's end (SDL_Quit) closes the display whether it is held or not.
class DisplayConnection {
public:
    // The held display; nothing (and the video system stopped again) when no
    // desktop answers and SDL fell back to a driver that shows nothing
    // (offscreen, dummy). A driver named in SDL_VIDEODRIVER counts as found,
    // whatever it shows.
    static std::optional<DisplayConnection> open();

    DisplayConnection(DisplayConnection&& other) noexcept;
    DisplayConnection& operator=(DisplayConnection&& other) noexcept;
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;
    // Lets go of the video system, unless the engine has ended it already.
    ~DisplayConnection();

private:
    DisplayConnection() = default;
    bool held_ = false;
};

} // namespace cocos2d
