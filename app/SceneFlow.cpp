#include "app/SceneFlow.h"

#include "frontend/ResultScene.h"
#include "frontend/StageScene.h"
#include "frontend/TitleScene.h"
#include "gameplay/GameScene.h"

namespace {

// seconds: title to stage select, stage select to play, back to the title by key
constexpr float INTO_NEXT_SCREEN_FADE = 2.0f;
constexpr float BACK_TO_TITLE_FADE = 4.0f; // seconds: result to title
// Every stage starts with the same dryness: the frames of rain the player can take.
constexpr int STARTING_DRYNESS = 200;

void replaceWith(cocos2d::Scene* next) { cocos2d::Director::getInstance()->replaceScene(next); }

void fadeThroughWhite(float seconds, cocos2d::Scene* next) {
    replaceWith(cocos2d::TransitionFade::create(seconds, next, cocos2d::Color3B::WHITE));
}

} // namespace

void SceneFlow::titleToStageSelect() { fadeThroughWhite(INTO_NEXT_SCREEN_FADE, StageScene::create()); }

void SceneFlow::stageSelectToPlay(int stage) {
    fadeThroughWhite(INTO_NEXT_SCREEN_FADE, GameScene::create(stage, STARTING_DRYNESS));
}

void SceneFlow::playToResult(int score) { replaceWith(ResultScene::create(score)); }

void SceneFlow::resultToTitle() { fadeThroughWhite(BACK_TO_TITLE_FADE, TitleScene::create()); }

void SceneFlow::backToTitle() { fadeThroughWhite(INTO_NEXT_SCREEN_FADE, TitleScene::create()); }
