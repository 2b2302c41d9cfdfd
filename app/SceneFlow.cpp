/*
 * Moves the game between its screens by replacing the director's running scene. Forward moves and
 * the return to the title by key fade through white over INTO_NEXT_SCREEN_FADE, and result to
 * title fades over the longer BACK_TO_TITLE_FADE. Play to result cuts at once, after the finished
 * try has been added to the kept record and compared with the stage's best.
 */
#include "base/SceneFlow.h"

#include "base/GameFacts.h"
#include "base/RecordFile.h"

#include "frontend/ResultScene.h"
#include "frontend/StageScene.h"
#include "frontend/TitleScene.h"
#include "gameplay/GameScene.h"

namespace {

void replaceWith(cocos2d::Scene* next) { cocos2d::Director::getInstance()->replaceScene(next); }

void fadeThroughWhite(float seconds, cocos2d::Scene* next) {
    replaceWith(cocos2d::TransitionFade::create(seconds, next, cocos2d::Color3B::WHITE));
}

} // namespace

void SceneFlow::titleToStageSelect() { fadeThroughWhite(INTO_NEXT_SCREEN_FADE, StageScene::create()); }

void SceneFlow::stageSelectToPlay(int stage) {
    fadeThroughWhite(INTO_NEXT_SCREEN_FADE, GameScene::create(stage, STARTING_DRYNESS));
}

void SceneFlow::playToResult(int stage, int score) {
    RecordFile& record = RecordFile::current();
    ResultBest best;
    if (record.isKeeping()) {
        const StageRecord before = record.addTry(stage, score);
        // With a score of 150 and a returned best of 120 the result shows a new best of 150. With
        // 100 against a cleared 120 it shows 120. Otherwise, or when nothing is kept, best stays
        // as constructed.
        if (score > before.best) {
            best = {ResultBest::Kind::NEW_BEST, score};
        } else if (before.cleared) {
            best = {ResultBest::Kind::BEST_SO_FAR, before.best};
        }
    }
    replaceWith(ResultScene::create(score, best));
}

void SceneFlow::resultToTitle() { fadeThroughWhite(BACK_TO_TITLE_FADE, TitleScene::create()); }

void SceneFlow::backToTitle() { fadeThroughWhite(INTO_NEXT_SCREEN_FADE, TitleScene::create()); }
