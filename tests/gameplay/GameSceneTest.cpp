/*
 * Opens the game scene through the GameplayTest fixture and checks the state it starts in. That
 * covers the draw order of layer, gauge, player, rain and passers-by, the starting flags and
 * counters, the music, and the hidden marks kept for each of the 25 people. The two seed tests
 * then step frames and check where the passers-by end up. They use the re-arm timer's selector to
 * see whether that timer is scheduled.
 */
#include "characters/HPGauge.h"
#include "support/GameplayTest.h"

using testsupport::GameplayTest;
using testsupport::heldBackSeed;
using testsupport::streetEndSeed;

namespace {

// Selector of GameLayer::rearmShopRespawn, so isScheduled can tell whether the re-arm timer is
// running.
const cocos2d::SEL_SCHEDULE REARM = CC_SCHEDULE_SELECTOR(GameLayer::rearmShopRespawn);

class GameSceneTest : public GameplayTest {};

TEST_F(GameSceneTest, OpensWithLayerBelowGaugeAndTheStageAtRest) {
    // The 137 passed here comes back as both the gauge's maxHp and the layer's hp, and the 0 comes
    // back as stageNumber.
    open(heldBackSeed(), 0, 137);

    EXPECT_EQ(scene->gameLayer->getLocalZOrder(), 1);
    EXPECT_EQ(scene->hpGauge->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(scene->hpGauge->maxHp, 137.0f);
    EXPECT_EQ(layer->hp, 137);
    EXPECT_EQ(layer->stageNumber, 0);

    EXPECT_EQ(layer->player->getPosition(), cocos2d::Vec2(960, 324));
    EXPECT_EQ(layer->player->getLocalZOrder(), 2);
    EXPECT_EQ(layer->player->getFileName(), "GameScene/arukuRight2.png");
    EXPECT_EQ(layer->player->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(layer->cameraTarget->getPosition(), cocos2d::Vec2(960, 540));
    EXPECT_EQ(layer->mapCreator->getLocalZOrder(), 0);
    EXPECT_EQ(layer->rainBehind->maxDrops, 120);
    EXPECT_EQ(layer->rainBehind->getLocalZOrder(), 0);
    EXPECT_EQ(layer->rainFront->maxDrops, 260);
    EXPECT_EQ(layer->rainFront->getLocalZOrder(), 4);
    EXPECT_EQ(layer->umbrellaCreator->getLocalZOrder(), 3);
    // This 5600 is also the right street end that a passer-by can start at in the last test.
    EXPECT_FLOAT_EQ(person(0)->stageWidth, 5600.0f);

    EXPECT_TRUE(layer->stageActive);
    EXPECT_TRUE(layer->controlEnabled);
    EXPECT_TRUE(layer->setupDone);
    EXPECT_TRUE(layer->followPending);
    EXPECT_TRUE(layer->standing);
    EXPECT_EQ(layer->moveState, 0);
    EXPECT_EQ(layer->wetSoundCountdown, 15);
    EXPECT_FLOAT_EQ(layer->walkSpeed, 10.0f);
    EXPECT_EQ(CocosDenshion::SimpleAudioEngine::getInstance()->getBackgroundMusicPath(), "Music/gameScene.mp3");

    // Asserted rather than expected, because the loop below indexes all 25 entries of each vector.
    ASSERT_EQ(layer->personCount, 25);
    ASSERT_EQ(layer->irritation.size(), 25u);
    ASSERT_EQ(layer->questionMarks.size(), 25u);
    ASSERT_EQ(layer->angerMarks.size(), 25u);
    for (std::size_t i = 0; i < 25; ++i) {
        EXPECT_EQ(layer->irritation[i], 0);
        for (cocos2d::Sprite* mark : {layer->questionMarks[i], layer->angerMarks[i]}) {
            EXPECT_FALSE(mark->isVisible());
            EXPECT_FLOAT_EQ(mark->getScale(), 0.3f);
            EXPECT_EQ(mark->getLocalZOrder(), 0);
            EXPECT_EQ(mark->getParent(), layer);
        }
    }
    EXPECT_EQ(layer->questionMarks[0]->getFileName(), "GameScene/hatena.png");
    EXPECT_EQ(layer->angerMarks[0]->getFileName(), "GameScene/ikari.png");
}

// Everybody drew 1: nobody is placed, the one shop re-entry of set-up only
// used up the ready flag, and no re-arm timer exists.
TEST_F(GameSceneTest, PeopleHeldBackAtSetUpStayOffTheStreet) {
    open(heldBackSeed());
    // 120 frames give any delayed placement time to show up.
    step(120);

    EXPECT_FALSE(layer->shopRespawnReady);
    EXPECT_FALSE(layer->isScheduled(REARM));
    for (Umbrella* p : layer->umbrellaCreator->umbrellas) {
        EXPECT_EQ(p->getFileName(), "");
        EXPECT_EQ(p->getPositionX(), 0.0f); // only bobbing, if at all, in place
        EXPECT_LE(p->getPositionY(), 0.0f);
        EXPECT_FALSE(p->canRespawn);
    }
    // No log line starting with this prefix is written during those frames.
    EXPECT_EQ(log.countStartingWith("fjilidhshifh"), 0u);
}

// Everybody drew 0: each one starts at a street end and the re-arm timer runs.
TEST_F(GameSceneTest, PeopleDrawingZeroStartAtAStreetEnd) {
    open(streetEndSeed());

    EXPECT_FALSE(layer->shopRespawnReady);
    EXPECT_TRUE(layer->isScheduled(REARM));
    for (Umbrella* p : layer->umbrellaCreator->umbrellas) {
        EXPECT_NE(p->getFileName(), "");
        // -192 is the left street end; 5600 is the stage width checked in the first test.
        EXPECT_TRUE(p->getPositionX() == -192.0f || p->getPositionX() == 5600.0f) << p->getPositionX();
        EXPECT_FLOAT_EQ(p->getPositionY(), 378.0f);
    }
}

} // namespace
