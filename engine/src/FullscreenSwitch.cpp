/*
 * Decides one fullscreen key press from the window's flags and its size against its display,
 * returning steps for the view to carry out.
 */
#include "FullscreenSwitch.h"

namespace cocos2d {

FullscreenSwitch FullscreenSwitch::decide(Uint32 flags, const SDL_Point& windowSize, const SDL_Point& displaySize,
                                          bool wasMaximized) {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit.
    const bool sdlKnows = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    const bool coversDisplay = windowSize.x == displaySize.x && windowSize.y == displaySize.y;
    FullscreenSwitch step;
    // Flags clear but a 1920×1080 window on a 1920×1080 display: leave, adopting the fullscreen
    // first.
    if (sdlKnows || coversDisplay) {
        step.adoptFirst = !sdlKnows;
        step.maximizeAfter = wasMaximized;
    } else {
        step.enter = true;
        step.noteMaximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    }
    return step;
}

} // namespace cocos2d
