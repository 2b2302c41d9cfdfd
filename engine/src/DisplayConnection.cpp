#include "cocos2d/DisplayConnection.h"

#include <SDL.h>

#include <utility>

#include "VideoDriver.h"

namespace cocos2d {

std::optional<DisplayConnection> DisplayConnection::open() {
    // A driver asked for by name that fails to start is the view's to report.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return videoDriverRequested() ? std::optional<DisplayConnection>(DisplayConnection()) : std::nullopt;
    }
    if (fellBackToUnseenDriver()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return std::nullopt;
    }
    DisplayConnection connection;
    connection.held_ = true;
    return connection;
}

DisplayConnection::DisplayConnection(DisplayConnection&& other) noexcept : held_(std::exchange(other.held_, false)) {}

DisplayConnection& DisplayConnection::operator=(DisplayConnection&& other) noexcept {
    if (this != &other) {
        if (held_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

// After the engine's end this quits nothing: SDL_Quit has set SDL's counts to zero.
DisplayConnection::~DisplayConnection() {
    if (held_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace cocos2d
