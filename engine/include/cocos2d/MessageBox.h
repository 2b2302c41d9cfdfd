#pragma once
#include <functional>
#include <string>

namespace cocos2d {

// A problem told to a player who reads no terminal: the desktop's own simple
// message box with an error sign, titled `title`, shown before or without
// any window of the game's, and waited on until it is closed. False when no
// box could be shown (no desktop to show it on, or SDL_VIDEODRIVER names
// the offscreen or dummy driver: nobody would see it).
bool showMessageBox(const std::string& title, const std::string& message);

// Tests put a double in place of the desktop's box; an empty function
// restores the box. Returns the previous double.
using MessageBoxShower = std::function<bool(const std::string& title, const std::string& message)>;
MessageBoxShower setMessageBoxForTesting(MessageBoxShower shower);

} // namespace cocos2d
