// Touch storms on every screen and through every scene change: a thousand
// fingers in one frame, touches in every frame of every fade, two fingers
// on both halves in play. Each screen changes scenes once, and the player
// walks one way at a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/GameFacts.h"
#include "characters/Player.h"
#include "frontend/ResultLayer.h"
#include "frontend/TitleLayer.h"
#include "support/FullCycle.h"
#include "support/GameQueries.h"
#include "support/LogCapture.h"
#include "support/SeedControl.h"

namespace {

using cocos2d::Vec2;
using testsupport::buttonSounds;
using testsupport::LEFT_HALF;
using testsupport::RIGHT_HALF;
using testsupport::running;
using testsupport::runningFade;
using testsupport::runningLayer;

// Fingers 0 to 999, so ids below STORM never meet HELD.
constexpr int STORM = 1000; // fingers in one frame
// A fade's seconds times 60 frames a second, truncated to whole frames; the result screen's return
// uses its own fade.
constexpr int TITLE_FADE_FRAMES = static_cast<int>(INTO_NEXT_SCREEN_FADE * 60.0f);
constexpr int SELECT_FADE_FRAMES = static_cast<int>(INTO_NEXT_SCREEN_FADE * 60.0f);
constexpr int RESULT_FADE_FRAMES = static_cast<int>(BACK_TO_TITLE_FADE * 60.0f);
// Five seconds at 60 frames a second.
constexpr int LAST_LINE_FRAME = 300; // the result's last line shows after 5 s
constexpr int HELD = 5000;           // a finger id outside every storm

// Starts every test on a fresh title in a small 192x108 harness, with the log captured and the
// seeds set by SeedControl.
class InputStormTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless = std::make_unique<cocos2d::testing::Headless>(cocos2d::Size(192, 108));
        headless->runWithScene(TitleScene::create());
        // Built after the title runs, as it is handed the harness it steps.
        game = std::make_unique<testsupport::FullCycle>(*headless);
    }
    void TearDown() override {
        // The cycle goes before the harness it holds a reference to.
        game.reset();
        headless.reset();
    }

    // `count` fingers spread over the screen (or all at `at`), pressed,
    // dragged and lifted before the next frame.
    void storm(int count = STORM, const Vec2* at = nullptr) {
        // Spread by id: id 30 lands at (1110, 510), as 30*37 = 1110 and 30*53 = 1590, which wraps
        // to 510.
        auto where = [at](int id) {
            if (at != nullptr) return *at;
            return Vec2(static_cast<float>((id * 37) % 1920), static_cast<float>((id * 53) % 1080));
        };
        // All presses, then all drags by (25, 3), then all lifts, with no step between, so the
        // whole storm arrives within one frame.
        for (int id = 0; id < count; ++id) headless->touchBegan(where(id), id);
        for (int id = 0; id < count; ++id) headless->touchMoved(where(id) + Vec2(25, 3), id);
        for (int id = 0; id < count; ++id) headless->touchEnded(where(id) + Vec2(25, 3), id);
    }

    // Steps through a fade with a short tap in every frame; true when the
    // fade ended on `expected`.
    bool tapThroughFade(cocos2d::Scene* expected, int frames) {
        // Stops when the fade ends, or after five frames more than its length; taps alternate
        // halves and reuse finger ids 0 to 6.
        for (int i = 0; i < frames + 5 && runningFade() != nullptr; ++i) {
            game->tap(i % 2 == 0 ? RIGHT_HALF : LEFT_HALF, i % 7);
        }
        return cocos2d::Director::getInstance()->getRunningScene() == expected;
    }

    // Every title, stage select and play scene builds stage entries: the
    // title and play one (their scenery's), the stage select 32.
    std::size_t entriesBuilt() const { return log.countContaining("getStageItem"); }

    testsupport::SeedControl seeds{1, testsupport::SeedControl::Then::Count};
    testsupport::LogCapture log;
    std::unique_ptr<cocos2d::testing::Headless> headless;
    std::unique_ptr<testsupport::FullCycle> game;
};

TEST_F(InputStormTest, TitleTakesOnlyTheFirstTapOfAStormAndOfItsFade) {
    // Three frames first, so the title is ready for taps.
    game->step(3);
    const unsigned int soundsBefore = buttonSounds();
    const std::size_t entriesBefore = entriesBuilt();
    storm();
    EXPECT_EQ(buttonSounds(), soundsBefore + 1);
    game->step();
    cocos2d::TransitionScene* fade = runningFade();
    ASSERT_NE(fade, nullptr);
    cocos2d::Scene* select = fade->getInScene();
    ASSERT_NE(dynamic_cast<StageScene*>(select), nullptr);
    // The thirty-two entries of one stage select and no more, however many fingers tapped.
    EXPECT_EQ(entriesBuilt(), entriesBefore + 32) << "one stage select built";

    // Every tap during the fade is swallowed: no second sound and no second select.
    EXPECT_TRUE(tapThroughFade(select, TITLE_FADE_FRAMES));
    EXPECT_EQ(buttonSounds(), soundsBefore + 1) << "touches during the fade reach no screen";
    EXPECT_EQ(entriesBuilt(), entriesBefore + 32);
}

TEST_F(InputStormTest, StageSelectStartsOnePlayForAStormOfTaps) {
    ASSERT_TRUE(game->toSelect()) << game->failure;
    game->step(3);
    auto* layer = runningLayer<StageLayer>();
    ASSERT_NE(layer, nullptr);
    const Vec2 board = layer->boards.at(0)->getPosition() + Vec2(7, 5);
    const unsigned int soundsBefore = buttonSounds();
    const std::size_t entriesBefore = entriesBuilt();

    // All thousand fingers on board 0, offset (7, 5) from its position.
    storm(STORM, &board);
    EXPECT_EQ(buttonSounds(), soundsBefore + STORM) << "a button sound for every touch";
    // One entry: the single play scene's scenery, so only one tap started a play.
    EXPECT_EQ(entriesBuilt(), entriesBefore + 1) << "one play scene built";
    game->step();
    cocos2d::TransitionScene* fade = runningFade();
    ASSERT_NE(fade, nullptr);
    auto* play = dynamic_cast<GameScene*>(fade->getInScene());
    ASSERT_NE(play, nullptr);

    EXPECT_TRUE(tapThroughFade(play, SELECT_FADE_FRAMES));
    EXPECT_EQ(entriesBuilt(), entriesBefore + 1);
    // A follow still pending and no walk state show that none of the fade's taps reached play.
    EXPECT_TRUE(play->gameLayer->followPending) << "no touch of the fade reached play";
    EXPECT_EQ(play->gameLayer->moveState, 0);
}

TEST_F(InputStormTest, ManyFingersDraggingTurnTheWheelAndTheTapPlaysTheSelectedStage) {
    ASSERT_TRUE(game->toSelect()) << game->failure;
    constexpr int FINGERS = 100;
    // A hundred fingers 19 apart along y = 1000, above the boards.
    for (int id = 0; id < FINGERS; ++id) headless->touchBegan(Vec2(static_cast<float>(id * 19), 1000), id);
    for (int frame = 0; frame < 40; ++frame) {
        // Each finger drags its own way; the latest move of a frame counts.
        for (int id = 0; id < FINGERS; ++id) {
            // Ranges from -30 to 50; for id 0 at frame 1 it is 13 % 81 - 30 = -17, and the move
            // multiplies it by the frame.
            const float dx = static_cast<float>((id * 7 + frame * 13) % 81 - 30);
            headless->touchMoved(Vec2(static_cast<float>(id * 19) + dx * static_cast<float>(frame), 1000), id);
        }
        game->step();
    }
    // Released above the boards, after the tap time: nothing starts.
    for (int id = 0; id < FINGERS; ++id) headless->touchEnded(Vec2(static_cast<float>(id * 19), 1000), id);
    game->step(5);
    auto* layer = runningLayer<StageLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer->selectedIndex, 0) << "the wheel turned";
    EXPECT_EQ(layer->previewIndex, layer->selectedIndex);

    const int selected = layer->selectedIndex;
    // Tapping the selected board, offset as above, starts play on that stage.
    game->tap(layer->boards.at(static_cast<std::size_t>(selected))->getPosition() + Vec2(7, 5));
    ASSERT_NE(runningFade(), nullptr);
    auto* play = dynamic_cast<GameScene*>(runningFade()->getInScene());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->gameLayer->stageNumber, selected);
}

TEST_F(InputStormTest, PlayStormWalksOneWayAtATimeAndStopsOnRelease) {
    ASSERT_TRUE(game->toSelect()) << game->failure;
    ASSERT_TRUE(game->toPlay(0)) << game->failure;
    GameLayer* layer = running<GameScene>()->gameLayer;

    // The last press, id 999, is odd and so on the left half; moveState 2 stands for its left
    // walk.
    for (int id = 0; id < STORM; ++id) headless->touchBegan(id % 2 == 0 ? RIGHT_HALF : LEFT_HALF, id);
    EXPECT_EQ(layer->moveState, 2) << "the latest press decides";
    EXPECT_EQ(layer->player->getNumberOfRunningActions(), 1u) << "one walk animation";
    const float x = layer->player->getPositionX();
    game->step();
    // One step moves the player 10 to the left, not both ways.
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), x - 10);

    for (int id = 0; id < STORM; ++id) headless->touchMoved(Vec2(960, 540), id);
    // Every finger is lifted at the screen's centre, which stops the walk at once, before any
    // step.
    for (int id = 0; id < STORM; ++id) headless->touchEnded(Vec2(960, 540), id);
    EXPECT_EQ(layer->moveState, 0);
    EXPECT_TRUE(layer->standing);
    EXPECT_EQ(layer->player->walkAction, nullptr);
    game->step(5);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), x - 10);

    // A storm pressed and lifted within one frame leaves the player standing, position unchanged.
    storm(); // pressed, dragged and lifted at once: standing still afterwards
    EXPECT_EQ(layer->moveState, 0);
    game->step(5);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), x - 10);
}

TEST_F(InputStormTest, TwoFingersOnBothHalvesFollowTheLatestAndEitherLiftStops) {
    ASSERT_TRUE(game->toSelect()) << game->failure;
    ASSERT_TRUE(game->toPlay(0)) << game->failure;
    GameLayer* layer = running<GameScene>()->gameLayer;
    Player* player = layer->player;
    const float x = player->getPositionX();

    // Finger 1 on the right half starts a walk that moves the player 10 right in one step.
    headless->touchBegan(RIGHT_HALF, 1);
    const cocos2d::RepeatForever* rightWalk = player->walkAction;
    ASSERT_NE(rightWalk, nullptr);
    game->step();
    EXPECT_FLOAT_EQ(player->getPositionX(), x + 10);

    // Finger 2 on the left switches the direction to left while the same walk action runs on.
    headless->touchBegan(LEFT_HALF, 2);
    EXPECT_EQ(layer->moveState, 2);
    EXPECT_EQ(player->walkAction, rightWalk) << "the right walk keeps running";
    EXPECT_EQ(player->getNumberOfRunningActions(), 1u);
    game->step();
    EXPECT_FLOAT_EQ(player->getPositionX(), x) << "one step left, none right";

    // Lifting either finger stops the walk, though finger 2 is still down.
    headless->touchEnded(RIGHT_HALF, 1);
    EXPECT_EQ(layer->moveState, 0);
    EXPECT_EQ(player->walkAction, nullptr);
    // The standing picture faces left, the last direction walked.
    EXPECT_EQ(player->getFileName(), "GameScene/arukuLeft2.png") << "stands facing the last direction";
    game->step(3);
    EXPECT_FLOAT_EQ(player->getPositionX(), x) << "the finger still down walks no more";

    headless->touchEnded(LEFT_HALF, 2);
    EXPECT_EQ(layer->moveState, 0);
    EXPECT_EQ(player->getFileName(), "GameScene/arukuLeft2.png");
    game->step(3);
    EXPECT_FLOAT_EQ(player->getPositionX(), x);
}

TEST_F(InputStormTest, ResultTakesTouchesOnlyAfterItsLastLineAndLeavesOnce) {
    ASSERT_TRUE(game->toSelect()) << game->failure;
    ASSERT_TRUE(game->toPlay(0)) << game->failure;
    // The finger stays down through the change to the result screen.
    headless->touchBegan(RIGHT_HALF, HELD);
    int frames = 0;
    while (running<ResultScene>() == nullptr && frames++ < 2000) game->step();
    ASSERT_NE(running<ResultScene>(), nullptr);
    storm();
    headless->touchEnded(RIGHT_HALF, HELD);

    int tapped = 0;
    // Ten-finger storms in every frame until the screen leaves, or 30 frames past its last line.
    while (running<ResultScene>() != nullptr && tapped < LAST_LINE_FRAME + 30) {
        storm(10);
        game->step();
        ++tapped;
    }
    ASSERT_NE(runningFade(), nullptr);
    EXPECT_GE(tapped, LAST_LINE_FRAME) << "left before every line was shown";
    // It leaves within five frames of the last line showing.
    EXPECT_LE(tapped, LAST_LINE_FRAME + 5);
    auto* title = dynamic_cast<TitleScene*>(runningFade()->getInScene());
    ASSERT_NE(title, nullptr);
    const std::size_t entriesBefore = entriesBuilt();

    EXPECT_TRUE(tapThroughFade(title, RESULT_FADE_FRAMES));
    EXPECT_EQ(entriesBuilt(), entriesBefore) << "no second title built";
    // The new title can still be tapped, so no touch of the fade reached it.
    EXPECT_TRUE(title->titleLayer->canTap) << "no touch of the fade reached the new title";
}

} // namespace
