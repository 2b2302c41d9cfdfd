#include "base/SceneFlow.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "base/GameFacts.h"
#include "base/RecordFile.h"
#include "characters/HPGauge.h"
#include "cocos2d/testing/Headless.h"
#include "frontend/ResultLayer.h"
#include "frontend/ResultScene.h"
#include "frontend/StageScene.h"
#include "frontend/TitleScene.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "support/ResourceFolder.h"

namespace {

// From a plain scene, so that what replaces it can only come from the flow.
class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        before = cocos2d::Scene::create();
        harness.runWithScene(before);
    }

    static cocos2d::Scene* running() { return cocos2d::Director::getInstance()->getRunningScene(); }

    cocos2d::testing::Headless harness;
    cocos2d::Scene* before = nullptr; // weak: held by the director while it runs
};

struct Fade {
    const char* name;
    std::function<void()> go;
    float seconds;
    // Empty when `next` is the screen the way leads to, else what is wrong with it.
    std::function<std::string(cocos2d::Scene* next)> wrongIn;
};

void PrintTo(const Fade& fade, std::ostream* out) { *out << fade.name; }

std::string playWrong(cocos2d::Scene* next) {
    auto* play = dynamic_cast<GameScene*>(next);
    if (play == nullptr) return "not a play scene";
    if (play->gameLayer->stageNumber != 17) return "stage " + std::to_string(play->gameLayer->stageNumber);
    if (play->gameLayer->hp != STARTING_DRYNESS) return "dryness " + std::to_string(play->gameLayer->hp);
    // The gauge measures from the same start, so the bar begins full.
    if (play->hpGauge->maxHp != static_cast<float>(STARTING_DRYNESS))
        return "gauge of " + std::to_string(play->hpGauge->maxHp);
    return "";
}

template <class T>
std::string wrongUnlessA(cocos2d::Scene* next) {
    return dynamic_cast<T*>(next) != nullptr ? "" : "another kind of scene";
}

class SceneFlowFadeTest : public SceneFlowTest, public ::testing::WithParamInterface<Fade> {};

TEST_P(SceneFlowFadeTest, FadesThroughWhiteIntoTheNextScreen) {
    const Fade& fade = GetParam();
    fade.go();
    EXPECT_EQ(running(), before) << "the change waits for the next frame's scene change";

    harness.step(1);
    auto* transition = dynamic_cast<cocos2d::TransitionFade*>(running());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getOutScene(), before);
    EXPECT_FLOAT_EQ(transition->getDuration(), fade.seconds);
    cocos2d::Scene* next = transition->getInScene();
    EXPECT_EQ(fade.wrongIn(next), "");

    // Halfway the colour covers the whole screen.
    harness.step(1, fade.seconds / 2.0f);
    const cocos2d::Color3B middle = harness.capture().colorAt(cocos2d::Vec2(960, 540));
    EXPECT_TRUE(middle.r >= 250 && middle.g >= 250 && middle.b >= 250)
        << "rgb " << int{middle.r} << "," << int{middle.g} << "," << int{middle.b};

    harness.step(1, fade.seconds / 2.0f);
    EXPECT_EQ(running(), next);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SceneFlowFadeTest,
    ::testing::Values(
        Fade{"TitleToStageSelect", SceneFlow::titleToStageSelect, INTO_NEXT_SCREEN_FADE, wrongUnlessA<StageScene>},
        Fade{"StageSelectToPlay", [] { SceneFlow::stageSelectToPlay(17); }, INTO_NEXT_SCREEN_FADE, playWrong},
        Fade{"ResultToTitle", SceneFlow::resultToTitle, BACK_TO_TITLE_FADE, wrongUnlessA<TitleScene>},
        Fade{"BackToTitle", SceneFlow::backToTitle, INTO_NEXT_SCREEN_FADE, wrongUnlessA<TitleScene>}),
    [](const ::testing::TestParamInfo<Fade>& info) { return std::string(info.param.name); });

TEST_F(SceneFlowTest, PlayGivesWayToTheResultAtOnce) {
    SceneFlow::playToResult(3, 137);
    EXPECT_EQ(running(), before);
    harness.step(1);
    auto* result = dynamic_cast<ResultScene*>(running());
    ASSERT_NE(result, nullptr) << "no transition in between";
    ASSERT_EQ(result->getChildren().size(), 1u);
    auto* layer = dynamic_cast<ResultLayer*>(result->getChildren().at(0));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->score, 137);
}

// Each play's end counts in the kept record, and the result says what the
// stage's best was or that it is beaten.
TEST_F(SceneFlowTest, PlayToResultKeepsTheTryAndShowsTheBest) {
    const testsupport::ResourceFolder data;
    RecordFile::current().open(data.path());
    struct Play {
        int stage;
        int score;
        const char* line; // nullptr: none
    };
    const Play plays[] = {
        {3, 0, nullptr},                  // a miss on a stage never cleared
        {3, 120, "ベストこうしん!! 120"}, // the first clear is a best
        {3, 90, "いままでのベスト 120"},  // not beaten
        {3, 0, "いままでのベスト 120"},   // a miss after a clear
        {3, 121, "ベストこうしん!! 121"}, // beaten by one
    };
    for (const Play& play : plays) {
        SceneFlow::playToResult(play.stage, play.score);
        harness.step(1);
        auto* result = dynamic_cast<ResultScene*>(running());
        ASSERT_NE(result, nullptr);
        auto* layer = dynamic_cast<ResultLayer*>(result->getChildren().at(0));
        ASSERT_NE(layer, nullptr);
        if (play.line == nullptr) {
            EXPECT_EQ(layer->bestLabel, nullptr) << play.score;
        } else {
            ASSERT_NE(layer->bestLabel, nullptr) << play.score;
            EXPECT_EQ(layer->bestLabel->getString(), play.line);
        }
    }
    EXPECT_EQ(RecordFile::current().stage(3), (StageRecord{true, 121, 5}));
    RecordFile::current().keepNothing();
}

} // namespace
