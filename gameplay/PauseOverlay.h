#pragma once
#include "base/Common.h"

// What a paused play shows over its frozen picture: the screen dimmed, and a
// chalkboard panel above the player saying how to go on, in English and in
// Japanese (in English only, when the game speaks English). It claims every
// touch that begins while it shows, so a click (the one that gives the window
// back its focus, say) neither resumes nor steers; only the keys do.
class PauseOverlay : public cocos2d::Layer {
public:
    CREATE_FUNC(PauseOverlay)
    bool init() override;
    // Claims and swallows the touch; nothing else.
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    // The lines shown, top first, as designed; the heading and the Japanese
    // hint go through the catalogue, the English hint is always shown.
    static const char* const HEADING;
    static const char* const HINT_ENGLISH;
    static const char* const HINT_JAPANESE;

    ~PauseOverlay() override = default;

protected:
    PauseOverlay() = default;
};
