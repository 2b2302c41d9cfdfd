/*
 * Tells which SDL video driver runs: offscreen and dummy count as unseen, and a fallback means one
 * of these runs while no driver was requested.
 */
#include "VideoDriver.h"

#include <SDL.h>

namespace cocos2d {

bool isUnseenDriver(const char* driver) {
    return driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

bool videoDriverRequested() {
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER); // the environment's SDL_VIDEODRIVER too
    return requested != nullptr && requested[0] != '\0';
}

bool fellBackToUnseenDriver() { return !videoDriverRequested() && isUnseenDriver(SDL_GetCurrentVideoDriver()); }

} // namespace cocos2d
