/*
 * Builds the crowd for one street: init creates `count` umbrella people with the street's width,
 * scales each to PERSON_SCALE, adds it as a child and records it in the weak list, in creation
 * order.
 */
#include "characters/UmbrellaCreator.h"

using namespace cocos2d;

UmbrellaCreator* UmbrellaCreator::create(float stageWidth, int count) {
    return createWithInit<UmbrellaCreator>(stageWidth, count);
}

bool UmbrellaCreator::init(float stageWidth, int count) {
    if (!Node::init()) return false;
    for (int i = 0; i < count; ++i) {
        Umbrella* person = Umbrella::create(stageWidth);
        // A failed person is logged and skipped, so later people move down an index and the list
        // can end shorter than `count`.
        if (person == nullptr) {
            log("characters/UmbrellaCreator.cpp:%d: umbrella person %d could not be created; left out", __LINE__, i);
            continue;
        }
        umbrellas.push_back(person);
        person->setScale(PERSON_SCALE);
        addChild(person); // later people draw above earlier ones
    }
    return true;
}
