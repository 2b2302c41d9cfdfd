/*
 * Steps timed actions: an interval turns its summed time into 0..1 progress for update, and an
 * instant executes once per start.
 */
#include "cocos2d/Action.h"

#include <algorithm>

#include "TimeTolerance.h"

namespace cocos2d {

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0f;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    const float duration = getDuration();
    // Within TIME_TOLERANCE of the end counts as the end, so the last step delivers exactly 1 and
    // a zero duration never divides by zero.
    const bool reachedEnd = elapsed_ + TIME_TOLERANCE >= duration;
    update(reachedEnd ? 1.0f : std::max(0.0f, elapsed_ / duration));
}

bool ActionInterval::isDone() const { return elapsed_ + TIME_TOLERANCE >= getDuration(); }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    done_ = true;
    execute();
}

} // namespace cocos2d
