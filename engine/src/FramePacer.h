#pragma once

namespace cocos2d {

// Engine internal: the rhythm of frames, in seconds. Kept apart from the
// loop so that a platform that sleeps until the next frame is due (the
// desktop) and one that is called at each of the display's frames (the
// browser) step the game alike.
class FramePacer {
public:
    // A frame never advances the game by more than this, however long it took.
    static constexpr double MAX_FRAME_TIME = 0.1;

    // How far the frame that starts at `now` advances the game.
    double beginFrame(double now, double interval);
    // When the next frame is due, asked at `now` after the frame's work. A
    // fixed timeline keeps the rhythm; after a long stall it restarts
    // instead of rushing frames to catch up.
    double nextFrameDue(double now, double interval);
    // After a stretch without frames (stopped or minimised) the next frame
    // counts as a first one: one interval, the timeline restarted.
    void resume() { resumed_ = true; }

private:
    double nextFrame_ = 0.0;
    double lastFrame_ = 0.0;
    bool resumed_ = true;
};

} // namespace cocos2d
