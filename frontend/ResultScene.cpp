/*
 * Builds the result screen: create hands score and best to init, which adds a single ResultLayer
 * showing them.
 */
#include "frontend/ResultScene.h"

#include "frontend/ResultLayer.h"

ResultScene* ResultScene::create(int score, ResultBest best) {
    return cocos2d::createWithInit<ResultScene>(score, best);
}

bool ResultScene::init(int score, ResultBest best) {
    // The layer is added only after the base scene has set itself up.
    if (!Scene::init()) return false;
    addChild(ResultLayer::create(score, best));
    return true;
}
