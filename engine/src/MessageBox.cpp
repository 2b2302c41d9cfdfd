#include "cocos2d/MessageBox.h"

#include <SDL.h>

#include <cstring>
#include <utility>

namespace cocos2d {

namespace {
MessageBoxShower& currentDouble() {
    static MessageBoxShower shower;
    return shower;
}
} // namespace

bool showMessageBox(const std::string& title, const std::string& message) {
    const MessageBoxShower& shower = currentDouble();
    if (shower) return shower(title, message);
    // A program told to draw where nobody sees (SDL's offscreen or dummy
    // driver, as the tests run it) shows no box either: it would wait for a
    // click that never comes.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        return false;
    }
    // SDL shows this box without its video system started.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

MessageBoxShower setMessageBoxForTesting(MessageBoxShower shower) {
    MessageBoxShower previous = std::move(currentDouble());
    currentDouble() = std::move(shower);
    return previous;
}

} // namespace cocos2d
