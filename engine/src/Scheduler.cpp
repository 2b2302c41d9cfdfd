/*
 * Runs per-frame update callbacks and timed selector callbacks for their targets. Entries live in
 * two vectors and are marked removed rather than erased, because callbacks may unschedule while
 * update walks them. purgeRemoved erases marked entries only when iterating_ shows no update in
 * progress. Pausing sets a flag per entry, so a paused timer keeps its elapsed time and carries on
 * from there.
 */
#include "cocos2d/Scheduler.h"

#include <algorithm>

#include "TimeTolerance.h"
#include "cocos2d/Node.h"
#include "cocos2d/Ref.h"
#include "cocos2d/RefPtr.h"

namespace cocos2d {

// At most one live update entry per target; a repeat call is ignored even if its paused flag
// differs.
void Scheduler::scheduleUpdate(Node* target, bool paused) {
    for (const UpdateEntry& entry : updates_) {
        if (entry.target == target && !entry.removed) return;
    }
    updates_.push_back({target, paused, false});
}

// Marks every entry of the target. Inside update the erase waits until the frame's walk ends.
void Scheduler::unscheduleUpdate(Node* target) {
    for (UpdateEntry& entry : updates_) {
        if (entry.target == target) entry.removed = true;
    }
    purgeRemoved();
}

Scheduler::Timer* Scheduler::findTimer(SEL_SCHEDULE selector, const Ref* target) {
    for (Timer& timer : timers_) {
        if (timer.target == target && timer.selector == selector && !timer.removed) return &timer;
    }
    return nullptr;
}

// Scheduling a selector that is already live for the target only changes its interval. Its delay,
// repeat count, paused state and elapsed time stay as they were.
void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    if (Timer* existing = findTimer(selector, target)) {
        existing->interval = interval;
        return;
    }
    timers_.push_back({target, selector, interval, 0.0f, delay, repeat, 0, paused, false});
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    if (Timer* timer = findTimer(selector, target)) {
        timer->removed = true;
        purgeRemoved();
    }
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    for (Timer& timer : timers_) {
        if (timer.target == target) timer.removed = true;
    }
    for (UpdateEntry& entry : updates_) {
        // updates_ holds Node targets, so each one is converted to Ref before the comparison.
        if (static_cast<Ref*>(entry.target) == target) entry.removed = true;
    }
    purgeRemoved();
}

void Scheduler::unscheduleAll() {
    for (Timer& timer : timers_) timer.removed = true;
    for (UpdateEntry& entry : updates_) entry.removed = true;
    purgeRemoved();
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& timer) {
        return timer.target == target && timer.selector == selector && !timer.removed;
    });
}

void Scheduler::pauseTarget(Ref* target) {
    for (Timer& timer : timers_) {
        if (timer.target == target) timer.paused = true;
    }
    for (UpdateEntry& entry : updates_) {
        if (static_cast<Ref*>(entry.target) == target) entry.paused = true;
    }
}

void Scheduler::resumeTarget(Ref* target) {
    for (Timer& timer : timers_) {
        if (timer.target == target) timer.paused = false;
    }
    for (UpdateEntry& entry : updates_) {
        if (static_cast<Ref*>(entry.target) == target) entry.paused = false;
    }
}

void Scheduler::update(float dt) {
    ++iterating_;
    // Entries appended by callbacks lie beyond these counts: they wait for
    // the next frame. Elements are re-read by index because callbacks may
    // grow the vectors.
    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        // The entry is copied because a callback may push to updates_ and reallocate it, which
        // would leave a reference dangling.
        const UpdateEntry entry = updates_[i];
        if (entry.removed || entry.paused) continue;
        // Keeps the node alive through its own update, even if that update drops its last other
        // reference.
        const RefPtr<Node> target(entry.target);
        target->update(dt);
    }
    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        if (timers_[i].removed || timers_[i].paused) continue;
        advanceTimer(i, dt);
    }
    --iterating_;
    purgeRemoved();
}

// Adds the frame time, then fires as many times as the accumulated time covers, passing each
// firing its due time rather than dt. Example: interval 0.5, elapsed 0.2 and dt 1.1 make 1.3; it
// fires twice and keeps 0.3.
void Scheduler::advanceTimer(std::size_t index, float dt) {
    timers_[index].elapsed += dt;
    bool firedThisFrame = false;
    for (;;) {
        // Re-bound on each pass: the callback fired in the previous pass may have grown timers_
        // and moved the element.
        const Timer& timer = timers_[index];
        if (timer.removed || timer.paused) return;
        // The delay applies only before the first firing; after that the interval governs.
        const bool waitingForDelay = timer.fired == 0 && timer.delay > 0.0f;
        const float due = waitingForDelay ? timer.delay : timer.interval;
        if (due <= 0.0f) {
            // An every-frame timer fires once per frame with the frame time.
            if (firedThisFrame) return;
            firedThisFrame = true;
            timers_[index].elapsed = 0.0f;
            fireTimer(index, dt);
            continue;
        }
        // TIME_TOLERANCE lets a float sum a hair short of due still fire, and the max on the next
        // line keeps the carried time from going negative in that case.
        if (timer.elapsed + TIME_TOLERANCE < due) return;
        timers_[index].elapsed = std::max(0.0f, timer.elapsed - due);
        firedThisFrame = true;
        fireTimer(index, due);
    }
}

// The argument is the time the firing stands for: the delay or interval, or the frame time for an
// every-frame timer.
void Scheduler::fireTimer(std::size_t index, float argument) {
    Timer& timer = timers_[index];
    ++timer.fired;
    // The last firing retires the timer before the call, so that the
    // callback can schedule the same selector anew.
    if (timer.repeat != REPEAT_FOREVER && timer.fired > timer.repeat) timer.removed = true;
    // The target is held and the selector copied before the call, since the callback may
    // reallocate timers_ or drop the target.
    const RefPtr<Ref> target(timer.target);
    const SEL_SCHEDULE selector = timer.selector;
    (target.get()->*selector)(argument);
}

void Scheduler::purgeRemoved() {
    // During update, marked entries stay in place so the indexes used by the loops stay valid. The
    // purge at the end of update erases them.
    if (iterating_ > 0) return;
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return e.removed; }),
                   updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.removed; }),
                  timers_.end());
}

} // namespace cocos2d
