#pragma once
#include <functional>

#include "base/Common.h"

// How every screen's layer hears the keyboard and game controllers: one
// keyboard and one controller listener, ordered by the layer's place in the
// scene graph like its touch listener, that name each key or button by what
// the screens make of it. Several keys share a name (the left arrow, A, the
// d-pad's left and the left stick held left are all LEFT); each press of each
// of them is one press, as each finger is one touch.
//
// M mutes and unmutes music and effects on every screen; the screens never
// see it. The mute lasts until the next M, across screens, and is kept for
// the next start (RecordFile).
class KeyListener {
public:
    enum class Key {
        LEFT,      // left arrow, A, d-pad left, left stick left
        RIGHT,     // right arrow, D, d-pad right, left stick right
        ENTER,     // Return, keypad Enter
        SPACE,     // space bar
        ESCAPE,    // Escape
        P,         // P
        L,         // L
        PAD_A,     // controller A
        PAD_B,     // controller B
        PAD_START, // controller Start
    };
    using Handler = std::function<void(Key)>;

    // Registers both listeners for `layer`; the dispatcher drops them when
    // the layer is cleaned up. `released` may be empty.
    static void attachTo(cocos2d::Node* layer, const Handler& pressed, const Handler& released = nullptr);
    // Flips the mute of the whole game's sound.
    static void toggleMute();

    KeyListener() = delete;
};
