/*
 * Builds the walking figure's animations from two fixed image triples: cycle lists the frames,
 * build wraps a new cycle in a timed looping action, and prefetch hands a cycle to the sprite for
 * early decoding.
 */
#include "characters/WalkAnimation.h"

namespace {

// Images 1, 2 and 3 of each walk.
const char* const RIGHT_IMAGES[3] = {"GameScene/arukuRight1.png", "GameScene/arukuRight2.png",
                                     "GameScene/arukuRight3.png"};
const char* const LEFT_IMAGES[3] = {"GameScene/arukuLeft1.png", "GameScene/arukuLeft2.png", "GameScene/arukuLeft3.png"};

} // namespace

const char* WalkAnimation::standingImage(int direction) {
    if (direction == Direction::RIGHT) return RIGHT_IMAGES[1];
    if (direction == Direction::LEFT) return LEFT_IMAGES[1];
    return nullptr;
}

WalkAnimation WalkAnimation::build(int direction, float frameDelay) {
    WalkAnimation walk;
    walk.animation = cycle(direction);
    walk.animation->setDelayPerUnit(frameDelay);
    walk.animation->setRestoreOriginalFrame(true);
    walk.animate = cocos2d::Animate::create(walk.animation);
    walk.action = cocos2d::RepeatForever::create(walk.animate);
    return walk;
}

void WalkAnimation::prefetch(cocos2d::Sprite& figure, int direction) { figure.prefetchFrames(cycle(direction)); }

cocos2d::Animation* WalkAnimation::cycle(int direction) {
    // Any direction that is not RIGHT, including NONE, gets the left images.
    const char* const* images = direction == Direction::RIGHT ? RIGHT_IMAGES : LEFT_IMAGES;
    cocos2d::Animation* animation = cocos2d::Animation::create();
    animation->addSpriteFrameWithFileName(images[0]);
    animation->addSpriteFrameWithFileName(images[1]);
    animation->addSpriteFrameWithFileName(images[2]);
    // Image 2 at the end makes the loop run 1-2-3-2-1-2…, so it never jumps from 3 straight to 1;
    // at FRAME_TIME 0.3 the four frames take 1.2 s.
    animation->addSpriteFrameWithFileName(images[1]);
    return animation;
}
