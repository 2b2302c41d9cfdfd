#pragma once
#include <SDL_rect.h>
#include <SDL_video.h>

namespace cocos2d {

// Engine internal: what one press of the fullscreen key does to the window,
// decided from its real state. SDL's flags miss a fullscreen that the window
// manager set (SDL 2 on X11 keeps them windowed), so a window that covers its
// whole display counts as fullscreen too.
// A plain value; the view carries it out.
struct FullscreenSwitch {
    bool enter = false; // else leave
    // Leaving a fullscreen SDL does not know of: SDL ignores a request to
    // leave a state it thinks the window is not in, so it must be told of
    // the fullscreen first.
    bool adoptFirst = false;
    // Entering from a maximised window: noted, so that leaving maximises it
    // again (the window manager drops maximised while fullscreen).
    bool noteMaximized = false;
    // Leaving to a window that was maximised before.
    bool maximizeAfter = false;

    // `flags` are SDL_GetWindowFlags; `windowSize` and `displaySize` the
    // window's and its display's sizes in screen units; `wasMaximized` what
    // the last entering noted.
    static FullscreenSwitch decide(Uint32 flags, const SDL_Point& windowSize, const SDL_Point& displaySize,
                                   bool wasMaximized);
};

} // namespace cocos2d
