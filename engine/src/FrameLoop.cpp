/*
 * Runs one pass of the game's loop on the view and director given at construction, with a
 * FramePacer setting each frame's game step. Each `step` checks for an end before polling events
 * and again after, so a close that arrives in the poll ends the loop without drawing. A hidden
 * tab, a stopped director or a minimised window makes the pacer restart its timeline. Only a drawn
 * frame updates `nextFrameDue_`.
 */
#include "FrameLoop.h"

#include <algorithm>

#include <SDL.h>

#include "EngineAccess.h"
#include "cocos2d/Director.h"
#include "cocos2d/GLView.h"

namespace cocos2d {

FrameLoop::FrameLoop(Director& director, GLView& view, EndRequests endRequests)
    : director_(director),
      view_(view),
      endRequests_(endRequests) {}

double FrameLoop::now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

FrameLoop::Step FrameLoop::step() {
    // With IGNORED the director's end request is never read, so only a closed window ends a page's
    // loop.
    const bool endRequested = endRequests_ == EndRequests::HONOURED && director_.isEndRequested();
    if (EngineAccess::windowShouldClose(view_) || endRequested) return Step::Ended;
    EngineAccess::pollEvents(view_);
    if (EngineAccess::windowShouldClose(view_)) return Step::Ended;
    // Away and back in one poll (a browser's hidden tab): the time away is
    // no frame's either.
    if (EngineAccess::wentAwayInLastPoll(view_)) pacer_.resume();
    if (!director_.isAnimating() || EngineAccess::isMinimized(view_)) {
        pacer_.resume();
        return Step::Idle;
    }
    // The one-millisecond floor keeps a zero or negative animation interval from giving the pacer
    // an empty rhythm.
    const double interval = std::max(static_cast<double>(director_.getAnimationInterval()), 0.001);
    director_.mainLoop(static_cast<float>(pacer_.beginFrame(now(), interval)));
    // The clock is read after `mainLoop`, so a frame whose work overruns by more than an interval
    // restarts the timeline.
    nextFrameDue_ = pacer_.nextFrameDue(now(), interval);
    return Step::Drew;
}

} // namespace cocos2d
