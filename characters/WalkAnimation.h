#pragma once
#include "base/Common.h"
#include "base/Direction.h"

// The walking figure's look, shared by the player in play and the figure on
// the title: the images of its right and left walks, the looping cycle
// 1-2-3-2 built from them, and the scale they are drawn at. Image 2 of a walk
// is also the figure's standing image for that direction.
class WalkAnimation {
public:
    // The figure images are drawn large; this brings them to street size.
    static constexpr float FIGURE_SCALE = 0.18f;
    // Seconds each walk image stays on screen: 1.2 s per cycle.
    static constexpr float FRAME_TIME = 0.3f;

    // The standing image facing `direction` (Direction::RIGHT or LEFT); null
    // for any other value.
    static const char* standingImage(int direction);
    // A new looping walk towards `direction` (Direction::RIGHT, else left),
    // `frameDelay` seconds per image, which shows the sprite's frame from
    // before the walk again once stopped. Nothing runs it yet.
    static WalkAnimation build(int direction, float frameDelay);
    // Has the images of the walk towards `direction` decoded, in the
    // background, at the size `figure` is drawn at, so that its first steps
    // don't wait for them.
    static void prefetch(cocos2d::Sprite& figure, int direction);

    // Weak: autoreleased; once run, the engine holds the action, and through
    // it the other two.
    cocos2d::Animation* animation = nullptr;
    cocos2d::Animate* animate = nullptr;      // plays `animation` once
    cocos2d::RepeatForever* action = nullptr; // repeats `animate`

private:
    // The cycle 1-2-3-2 of the walk towards `direction`; weak: autoreleased.
    static cocos2d::Animation* cycle(int direction);
};
