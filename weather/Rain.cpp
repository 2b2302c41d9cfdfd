/*
 * Gives one drop its pale, stretched, half-transparent look and a fall speed of 18 to 23 points
 * per frame from a fresh generator.
 */
#include "weather/Rain.h"

#include "base/Random.h"

bool Rain::init() {
    if (!Sprite::init()) return false;
    initWithFile("rain.png"); // a missing image leaves an empty sprite
    setColor(cocos2d::Color3B(220, 240, 250));
    setScale(0.3f, 2.0f);
    setOpacity(200);
    std::mt19937 generator = Random::makeGenerator();
    fallSpeed = static_cast<float>(Random::between(generator, 18, 23));
    return true;
}
