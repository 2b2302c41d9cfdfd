#pragma once
#include "FramePacer.h"

namespace cocos2d {

class Director;
class GLView;

// Engine internal: one pass of the game's loop, the same on every platform.
// The desktop calls `step` in a loop and sleeps in between as it says; the
// browser calls it once per display frame and never waits.
class FrameLoop {
public:
    enum class Step {
        Drew,  // a frame ran: the next is due at `nextFrameDue()`
        Idle,  // nothing to draw (stopped or minimised): wait for an event
        Ended, // the window closed or the game asked to end
    };
    // What the director's `end` does to the loop.
    enum class EndRequests {
        HONOURED, // a program: the loop ends after the frame
        IGNORED,  // a page: it cannot close its tab, so the game runs on
    };

    FrameLoop(Director& director, GLView& view, EndRequests endRequests = EndRequests::HONOURED);

    Step step();
    double nextFrameDue() const { return nextFrameDue_; }

    // Seconds on a steady clock.
    static double now();

private:
    Director& director_;
    GLView& view_;
    EndRequests endRequests_;
    FramePacer pacer_;
    double nextFrameDue_ = 0.0;
};

} // namespace cocos2d
