#include "cocos2d/MessageBox.h"

#include <SDL.h>

#include <utility>

#include "VideoDriver.h"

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
    if (isUnseenDriver(SDL_GetHint(SDL_HINT_VIDEODRIVER))) return false;
    // SDL shows this box whether its video system runs or not.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

MessageBoxShower setMessageBoxForTesting(MessageBoxShower shower) {
    MessageBoxShower previous = std::move(currentDouble());
    currentDouble() = std::move(shower);
    return previous;
}

} // namespace cocos2d
