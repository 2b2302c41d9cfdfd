/*
 * Turns clock readings into each frame's game step and the next due time, on a fixed timeline.
 */
#include "FramePacer.h"

#include <algorithm>

namespace cocos2d {

double FramePacer::beginFrame(double now, double interval) {
    const double elapsed = resumed_ ? interval : std::clamp(now - lastFrame_, 0.0, MAX_FRAME_TIME);
    if (resumed_) nextFrame_ = now;
    resumed_ = false;
    lastFrame_ = now;
    return elapsed;
}

double FramePacer::nextFrameDue(double now, double interval) {
    nextFrame_ += interval;
    // Interval 0.016: nextFrame_ 0.95 after adding, now 1.0, lag 0.05 exceeds it, so the timeline
    // restarts at 1.0.
    if (now - nextFrame_ > interval) nextFrame_ = now;
    return nextFrame_;
}

} // namespace cocos2d
