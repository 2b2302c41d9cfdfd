#pragma once
// Which of SDL's video drivers runs, and whether anyone sees what it shows.
// Engine internal: the display check, the view and the message box ask.

namespace cocos2d {

// SDL's drivers that open no window anyone can see (offscreen, dummy). SDL
// falls back to the offscreen one when no desktop answers; tests and tools
// ask for them by name.
bool isUnseenDriver(const char* driver);
// SDL_VIDEODRIVER (the environment or the hint) names a driver.
bool videoDriverRequested();
// The running video system draws where nobody asked and nobody sees.
bool fellBackToUnseenDriver();

} // namespace cocos2d
