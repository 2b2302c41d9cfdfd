#include "characters/Player.h"

#include "characters/WalkAnimation.h"

using namespace cocos2d;

bool Player::init() {
    if (!Sprite::init()) return false;
    frameDelay = WalkAnimation::FRAME_TIME;
    // A missing image is reported by the engine.
    initWithFile(WalkAnimation::standingImage(Direction::RIGHT));
    setScale(WalkAnimation::FIGURE_SCALE);
    WalkAnimation::prefetch(*this, Direction::RIGHT);
    WalkAnimation::prefetch(*this, Direction::LEFT);
    return true;
}

Player::~Player() { releaseWalk(); }

void Player::walkLeft() { startWalk(Direction::LEFT); }

void Player::walkRight() { startWalk(Direction::RIGHT); }

void Player::startWalk(int direction) {
    const WalkAnimation walk = WalkAnimation::build(direction, frameDelay);
    walk.action->retain();
    // An earlier walk keeps running under the action manager; only our
    // reference to it goes.
    releaseWalk();
    walkAnimation = walk.animation;
    walkAnimate = walk.animate;
    walkAction = walk.action;
    runAction(walkAction);
}

void Player::stopWalk(int direction) {
    if (walkAction != nullptr) {
        // Still alive through our reference; a no-op for the action manager
        // if the engine has already stopped it (e.g. by a cleanup).
        stopAction(walkAction);
        releaseWalk();
    }
    if (const char* image = WalkAnimation::standingImage(direction)) initWithFile(image);
}

void Player::releaseWalk() {
    if (walkAction != nullptr) walkAction->release();
    walkAction = nullptr;
    walkAnimate = nullptr;
    walkAnimation = nullptr;
}
