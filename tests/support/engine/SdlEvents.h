#pragma once
// Window events pushed into SDL's queue as the desktop would send them, for
// the engine's own tests of its window and application loop.
#include <SDL.h>

namespace testsupport {

// The id of the first open window (the test's only one), or 0.
inline Uint32 firstWindowId() {
    for (Uint32 id = 1; id < 1000; ++id) {
        if (SDL_GetWindowFromID(id) != nullptr) return id;
    }
    return 0;
}

// `what` is an SDL_WINDOWEVENT_* code, sent to the first open window.
inline void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = firstWindowId();
    SDL_PushEvent(&e);
}

} // namespace testsupport
