#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <vector>

#include "base/GameFacts.h"
#include "base/Random.h"
#include "frontend/TitleScene.h"
#include "gameplay/PauseOverlay.h"
#include "support/Draws.h"
#include "support/GameQueries.h"
#include "support/GameplayTest.h"
#include "support/KeyInput.h"
#include "support/ResourceFolder.h"

using cocos2d::Vec2;
using testsupport::Draws;
using testsupport::effectPlays;
using testsupport::findSeed;
using testsupport::GameplayTest;
using testsupport::heldBackSeed;
using testsupport::streetEndSeed;

namespace {

const char* const WET_SOUND = "Music/dekusi.mp3";
const char* const PUSH_SOUND = "Music/dekusi2.mp3";
const Vec2 RIGHT_HALF(1500, 540);
const Vec2 LEFT_HALF(100, 540);
const Vec2 CENTRE_LINE(960, 540);

// Nobody on the street unless a test places someone.
class GameLayerTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        open(heldBackSeed());
    }

    void checkPushAway(Umbrella* person, int direction);
};

// --- shelter and dryness -------------------------------------------------------

TEST_F(GameLayerTest, UnderEavesNoDrynessIsLost) {
    const unsigned int sounds = effectPlays(WET_SOUND);
    step(300);
    EXPECT_EQ(layer->hp, STARTING_DRYNESS);
    EXPECT_EQ(effectPlays(WET_SOUND), sounds);
}

// The eaves of column 1 span x 900..1500: only a player strictly inside is dry.
TEST_F(GameLayerTest, ShelterSpanIsStrict) {
    const struct {
        float playerX;
        bool sheltered;
    } cases[] = {{899, false}, {900, false}, {901, true}, {1200, true}, {1499, true}, {1500, false}, {2000, false}};
    for (const auto& c : cases) {
        setPlayerX(c.playerX);
        EXPECT_EQ(layer->isSheltered(), c.sheltered) << "x " << c.playerX;
        const int before = layer->hp;
        step();
        EXPECT_EQ(layer->hp, c.sheltered ? before : before - 1) << "x " << c.playerX;
    }
    EXPECT_GT(log.countEqualTo("[900.000000],[1500.000000]"), 0u);
}

// The countdown pauses under shelter: the sound marks every 15th exposed frame
// of the stage.
TEST_F(GameLayerTest, WetSoundOnEvery15thExposedFrameAcrossShelter) {
    const unsigned int sounds = effectPlays(WET_SOUND);
    setPlayerX(2000);
    step(10);
    setPlayerX(1200);
    step(30);
    setPlayerX(2000);
    step(4);
    EXPECT_EQ(effectPlays(WET_SOUND), sounds);
    EXPECT_EQ(layer->hp, 186);
    step();
    EXPECT_EQ(effectPlays(WET_SOUND), sounds + 1);
    EXPECT_EQ(layer->wetSoundCountdown, 15);
    step(14);
    EXPECT_EQ(effectPlays(WET_SOUND), sounds + 1);
    step();
    EXPECT_EQ(effectPlays(WET_SOUND), sounds + 2);
    EXPECT_EQ(layer->hp, 170);
}

TEST_F(GameLayerTest, RunningDryEndsTheStageOnceWithScoreZero) {
    layer->hp = 3;
    setPlayerX(2000);
    step(3);
    EXPECT_EQ(layer->hp, 0);
    EXPECT_TRUE(layer->stageActive);
    EXPECT_EQ(resultScore(), -1);

    step();
    EXPECT_EQ(layer->hp, -1);
    EXPECT_FALSE(layer->stageActive);
    EXPECT_EQ(resultScore(), 0);
    EXPECT_EQ(log.countEqualTo("G--------O---------A--------L"), 0u);

    // Frames of the old layer after the end ask for no second result screen,
    // not even at the goal.
    cocos2d::Scene* result = cocos2d::Director::getInstance()->getRunningScene();
    setPlayerX(4400);
    layer->update(1.0f / 60.0f);
    layer->update(1.0f / 60.0f);
    step(2);
    EXPECT_EQ(cocos2d::Director::getInstance()->getRunningScene(), result);
    EXPECT_EQ(log.countEqualTo("G--------O---------A--------L"), 0u);
}

// The goal door of the fixture stage is at x 4400, height 432.
TEST_F(GameLayerTest, GoalHandsTheRemainingDryness) {
    layer->hp = 150;
    setPlayerX(4350); // box ends at 4395, short of the door
    step();
    EXPECT_TRUE(layer->stageActive);
    setPlayerX(4400);
    step();
    EXPECT_FALSE(layer->stageActive);
    EXPECT_EQ(log.countEqualTo("G--------O---------A--------L"), 1u);
    EXPECT_EQ(resultScore(), 149); // the frame at 4350 was exposed
}

// With hp 0 at an exposed goal the frame both reaches the goal and runs dry:
// the goal comes first and hands the hp from before the drain.
TEST_F(GameLayerTest, GoalWinsOverRunningDryInTheSameFrame) {
    layer->hp = 0;
    setPlayerX(4400);
    step();
    EXPECT_EQ(layer->hp, -1);
    EXPECT_EQ(log.countEqualTo("G--------O---------A--------L"), 1u);
    EXPECT_EQ(resultScore(), 0);
}

// --- movement and camera ------------------------------------------------------

TEST_F(GameLayerTest, LeftLimitPushesBackRight) {
    const struct {
        float startX;
        int moveState;
        int frames;
        float endX;
    } cases[] = {
        {0, 0, 1, 10}, {-5, 0, 1, 5}, {-25, 0, 3, 5}, {0, 2, 5, 0}, {10, 2, 3, 0}, {15, 2, 3, -5}, {1, 0, 3, 1},
    };
    for (const auto& c : cases) {
        setPlayerX(c.startX);
        layer->moveState = c.moveState;
        step(c.frames);
        EXPECT_FLOAT_EQ(layer->player->getPositionX(), c.endX) << "from " << c.startX << " state " << c.moveState;
    }
}

// The camera target takes the player's x from 960 on and keeps the last one
// when the player goes back left; scenery gets the previous frame's value.
TEST_F(GameLayerTest, CameraTargetFollowsThePlayerFromTheMiddle) {
    setPlayerX(1234);
    step();
    EXPECT_FLOAT_EQ(layer->cameraTarget->getPositionX(), 1234);
    EXPECT_FLOAT_EQ(layer->mapCreator->scrollX, 960);
    step();
    EXPECT_FLOAT_EQ(layer->mapCreator->scrollX, 1234);

    setPlayerX(959);
    step();
    EXPECT_FLOAT_EQ(layer->cameraTarget->getPositionX(), 1234);
    setPlayerX(960);
    step();
    EXPECT_FLOAT_EQ(layer->cameraTarget->getPositionX(), 960);
    EXPECT_FLOAT_EQ(layer->cameraTarget->getPositionY(), 540);
}

TEST_F(GameLayerTest, ViewScrollsOnlyAfterTheFirstTouch) {
    setPlayerX(1500);
    step(2);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);

    // A touch on the centre line steers nowhere but starts the camera.
    headless->touchBegan(CENTRE_LINE);
    EXPECT_FALSE(layer->followPending);
    EXPECT_EQ(layer->moveState, 0);
    step();
    EXPECT_FLOAT_EQ(layer->getPositionX(), 960 - 1500);
    headless->touchEnded(CENTRE_LINE);

    headless->touchBegan(RIGHT_HALF);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u); // still the one Follow
    headless->touchEnded(RIGHT_HALF);

    setPlayerX(500);
    step(2);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 960 - 1500);
    EXPECT_EQ(log.countEqualTo("migi"), 1u);
    EXPECT_EQ(log.countEqualTo("hidari"), 0u);
}

// --- touch ----------------------------------------------------------------------

TEST_F(GameLayerTest, HalvesOfTheViewSteer) {
    headless->touchBegan(RIGHT_HALF);
    EXPECT_EQ(log.countEqualTo("migi"), 1u);
    EXPECT_EQ(layer->moveState, 1);
    EXPECT_FALSE(layer->standing);
    EXPECT_GT(layer->player->getNumberOfRunningActions(), 0u);
    step(3);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), 990);
    headless->touchEnded(RIGHT_HALF);
    EXPECT_EQ(layer->moveState, 0);
    EXPECT_TRUE(layer->standing);
    EXPECT_EQ(layer->player->getFileName(), "GameScene/arukuRight2.png");

    headless->touchBegan(LEFT_HALF);
    EXPECT_EQ(log.countEqualTo("hidari"), 1u);
    EXPECT_EQ(layer->moveState, 2);
    step(2);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), 970);
    headless->touchEnded(LEFT_HALF);
    EXPECT_EQ(layer->player->getFileName(), "GameScene/arukuLeft2.png");
    step();
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), 970);
}

TEST_F(GameLayerTest, ACancelledPressStopsLikeARelease) {
    headless->touchBegan(RIGHT_HALF);
    step(2);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), 980);
    // What the window sends when it is minimised with the button held.
    headless->touchCancelled(Vec2(1600, 540));
    EXPECT_EQ(layer->moveState, 0);
    EXPECT_TRUE(layer->standing);
    EXPECT_EQ(layer->player->getFileName(), "GameScene/arukuRight2.png");
    step(2);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), 980);
}

// A second finger switches the side but keeps the walk animation; lifting
// either finger stops.
TEST_F(GameLayerTest, SecondFingerSwitchesSideWithTheOldAnimation) {
    headless->touchBegan(RIGHT_HALF, 0);
    cocos2d::Animation* rightWalk = layer->player->walkAnimation;
    headless->touchBegan(LEFT_HALF, 1);
    EXPECT_EQ(layer->moveState, 2);
    EXPECT_EQ(layer->player->walkAnimation, rightWalk);
    step(2);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), 940);
    headless->touchEnded(LEFT_HALF, 1);
    EXPECT_EQ(layer->moveState, 0);
    step();
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), 940);
    headless->touchEnded(RIGHT_HALF, 0);
}

// --- keys and controller -----------------------------------------------------------

using testsupport::KeyInput;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
using Pad = cocos2d::Controller::Key;

class GameKeysTest : public GameLayerTest {
protected:
    void SetUp() override {
        GameLayerTest::SetUp();
        ASSERT_TRUE(headless->plugController());
        step(); // the pad is opened
    }
    void press(const KeyInput& input) { input.press(*headless); }
    void release(const KeyInput& input) { input.release(*headless); }
};

struct SteerCase {
    KeyInput input;
    const char* logLine;
    float step;               // design points per frame
    const char* standsFacing; // the image after the release
};

void PrintTo(const SteerCase& c, std::ostream* out) { *out << c.input.name; }

class GameSteerKeyTest : public GameKeysTest, public ::testing::WithParamInterface<SteerCase> {};

// A held key is a finger held on that half: the same state, animation, log
// line and camera start, arriving before the frame that moves the player.
TEST_P(GameSteerKeyTest, HeldKeyIsAFingerOnThatHalf) {
    const SteerCase& c = GetParam();
    ASSERT_TRUE(layer->followPending);
    press(c.input);
    step();
    EXPECT_EQ(log.countEqualTo(c.logLine), 1u);
    EXPECT_FALSE(layer->followPending) << "the first press starts the camera";
    EXPECT_FALSE(layer->standing);
    EXPECT_GT(layer->player->getNumberOfRunningActions(), 0u);
    step(2);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), 960 + 3 * c.step);
    release(c.input);
    step();
    EXPECT_EQ(layer->moveState, 0);
    EXPECT_TRUE(layer->standing);
    EXPECT_EQ(layer->player->getFileName(), c.standsFacing);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), 960 + 3 * c.step);
}

std::vector<SteerCase> steerCases() {
    std::vector<SteerCase> cases;
    for (const KeyInput& input : testsupport::rightInputs())
        cases.push_back({input, "migi", 10.0f, "GameScene/arukuRight2.png"});
    for (const KeyInput& input : testsupport::leftInputs())
        cases.push_back({input, "hidari", -10.0f, "GameScene/arukuLeft2.png"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Inputs, GameSteerKeyTest, ::testing::ValuesIn(steerCases()),
                         [](const auto& info) { return info.param.input.name; });

// Two keys are two fingers: the second switches the side with the old
// animation, and lifting either stops.
TEST_F(GameKeysTest, TwoKeysBehaveAsTwoFingers) {
    press(KeyInput::keyboard("Right", KeyCode::KEY_RIGHT_ARROW));
    step();
    cocos2d::Animation* rightWalk = layer->player->walkAnimation;
    press(KeyInput::pad("DpadLeft", Pad::BUTTON_DPAD_LEFT));
    step(2);
    EXPECT_EQ(layer->moveState, 2);
    EXPECT_EQ(layer->player->walkAnimation, rightWalk);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), 950);
    release(KeyInput::keyboard("Right", KeyCode::KEY_RIGHT_ARROW));
    step();
    EXPECT_EQ(layer->moveState, 0);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), 950);
}

TEST_F(GameKeysTest, LosingTheFocusReleasesHeldKeysSoNothingWalksOn) {
    press(KeyInput::keyboard("D", KeyCode::KEY_D));
    press(KeyInput::stick("StickRight", 1.0f));
    step(2);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), 980);
    headless->loseFocus();
    step();
    EXPECT_EQ(layer->moveState, 0);
    EXPECT_TRUE(layer->standing);
    step(3);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), 980);
    EXPECT_FALSE(layer->paused) << "focus loss is no pause";
    // A new press walks again.
    release(KeyInput::keyboard("D", KeyCode::KEY_D));
    press(KeyInput::keyboard("D", KeyCode::KEY_D));
    step();
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), 990);
}

struct PauseCase {
    KeyInput pause;
    KeyInput resume;
};

void PrintTo(const PauseCase& c, std::ostream* out) { *out << c.pause.name << "Then" << c.resume.name; }

class GamePauseTest : public GameKeysTest, public ::testing::WithParamInterface<PauseCase> {};

// Paused, the stage stands still as when minimised (no drain, no timers, no
// actions, no walking) while frames go on; it resumes one frame time on.
TEST_P(GamePauseTest, PauseFreezesThePlayAndResumesWithoutATimeJump) {
    const PauseCase& c = GetParam();
    setPlayerX(2000); // out in the rain
    press(KeyInput::keyboard("Right", KeyCode::KEY_RIGHT_ARROW));
    step();
    // A one-shot timer half a second (30 frames) away, and a running action.
    layer->controlEnabled = false;
    layer->scheduleOnce(CC_SCHEDULE_SELECTOR(GameLayer::restoreControl), 0.5f);
    auto* drift = cocos2d::MoveBy::create(1.0f, Vec2(0, 60));
    layer->cameraTarget->runAction(drift);
    const Vec2 targetBefore = layer->cameraTarget->getPosition();

    press(c.pause);
    step();
    ASSERT_TRUE(layer->paused);
    EXPECT_EQ(layer->moveState, 0) << "the held key is let go, as a cancelled touch";
    EXPECT_TRUE(layer->standing);
    ASSERT_NE(layer->pauseOverlay, nullptr);
    EXPECT_EQ(layer->pauseOverlay->getParent(), scene);
    const int hp = layer->hp;
    const float x = layer->player->getPositionX();
    const unsigned long framesBefore = cocos2d::Director::getInstance()->getTotalFrames();

    // Touches neither steer nor resume; the steering keys do nothing.
    headless->touchBegan(RIGHT_HALF);
    headless->touchEnded(RIGHT_HALF);
    release(c.pause);
    press(KeyInput::keyboard("Left", KeyCode::KEY_LEFT_ARROW));
    step(60);
    EXPECT_EQ(cocos2d::Director::getInstance()->getTotalFrames(), framesBefore + 60) << "frames keep coming";
    EXPECT_TRUE(layer->paused);
    EXPECT_EQ(layer->hp, hp);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), x);
    EXPECT_FALSE(layer->controlEnabled);
    EXPECT_EQ(layer->cameraTarget->getPosition(), targetBefore);
    EXPECT_EQ(log.countEqualTo("hidari"), 0u);

    press(c.resume);
    step();
    EXPECT_FALSE(layer->paused);
    EXPECT_EQ(layer->pauseOverlay, nullptr);
    EXPECT_EQ(layer->hp, hp - 1) << "one frame of rain";
    EXPECT_FALSE(layer->controlEnabled);
    EXPECT_GT(layer->cameraTarget->getPositionY(), targetBefore.y);
    EXPECT_LE(layer->cameraTarget->getPositionY(), targetBefore.y + 1.01f) << "at most one frame of the move";
    step(28);
    EXPECT_FALSE(layer->controlEnabled) << "the timer's half second goes on where it stood";
    step(2);
    EXPECT_TRUE(layer->controlEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GamePauseTest,
    ::testing::Values(
        PauseCase{KeyInput::keyboard("Escape", KeyCode::KEY_ESCAPE), KeyInput::keyboard("Return", KeyCode::KEY_ENTER)},
        PauseCase{KeyInput::keyboard("P", KeyCode::KEY_P), KeyInput::keyboard("Space", KeyCode::KEY_SPACE)},
        PauseCase{KeyInput::pad("Start", Pad::BUTTON_START), KeyInput::keyboard("P", KeyCode::KEY_P)},
        PauseCase{KeyInput::keyboard("P", KeyCode::KEY_P), KeyInput::pad("Start", Pad::BUTTON_START)}),
    [](const auto& info) { return info.param.pause.name + "Then" + info.param.resume.name; });

class GameLeaveTest : public GameKeysTest, public ::testing::WithParamInterface<KeyInput> {};

TEST_P(GameLeaveTest, PausedEscapeOrBLeavesForTheTitleWithThePictureFrozen) {
    press(KeyInput::keyboard("P", KeyCode::KEY_P));
    step();
    press(KeyInput::keyboard("Right", KeyCode::KEY_RIGHT_ARROW)); // no steering while paused
    press(GetParam());
    step();
    step();
    ASSERT_NE(testsupport::fadeTarget<TitleScene>(), nullptr);
    EXPECT_FLOAT_EQ(testsupport::runningFade()->getDuration(), 2.0f);
    const int hp = layer->hp;
    const float x = layer->player->getPositionX();
    step(30);
    EXPECT_EQ(layer->hp, hp);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), x);
    EXPECT_EQ(CocosDenshion::SimpleAudioEngine::getInstance()->getBackgroundMusicPath(), "Music/title.mp3");
}

INSTANTIATE_TEST_SUITE_P(Keys, GameLeaveTest,
                         ::testing::Values(KeyInput::keyboard("Escape", KeyCode::KEY_ESCAPE),
                                           KeyInput::pad("B", Pad::BUTTON_B)),
                         [](const auto& info) { return info.param.name; });

TEST_F(GameKeysTest, NoPauseOnceTheStageHasEnded) {
    layer->stageActive = false;
    press(KeyInput::keyboard("Escape", KeyCode::KEY_ESCAPE));
    step();
    EXPECT_FALSE(layer->paused);
    EXPECT_EQ(layer->pauseOverlay, nullptr);
}

// --- encounters ------------------------------------------------------------------

// Person 0 faces right at x 920, the player stands at 960 on its right: the
// side it faces. Limit 180: half 90, nine tenths 162.
TEST_F(GameLayerTest, IrritationShowsMarksThenPushesAtTheLimit) {
    placePerson(0, 920, 1, 180);
    const unsigned int pushes = effectPlays(PUSH_SOUND);
    const struct {
        int frame;
        bool question;
        bool anger;
    } checks[] = {{1, false, false},  {90, false, false}, {91, true, false},
                  {162, true, false}, {163, false, true}, {180, false, true}};
    int frame = 0;
    for (const auto& c : checks) {
        step(c.frame - frame);
        frame = c.frame;
        EXPECT_EQ(layer->irritation[0], c.frame);
        EXPECT_EQ(layer->questionMarks[0]->isVisible(), c.question) << "frame " << c.frame;
        EXPECT_EQ(layer->angerMarks[0]->isVisible(), c.anger) << "frame " << c.frame;
    }
    EXPECT_EQ(effectPlays(PUSH_SOUND), pushes);
    EXPECT_TRUE(layer->controlEnabled);

    step(); // counter 181
    EXPECT_EQ(layer->irritation[0], 0);
    EXPECT_FALSE(layer->controlEnabled);
    EXPECT_EQ(effectPlays(PUSH_SOUND), pushes + 1);
    EXPECT_FALSE(layer->questionMarks[0]->isVisible());
    EXPECT_FALSE(layer->angerMarks[0]->isVisible());
    EXPECT_EQ(log.countEqualTo("0 hit!"), 181u);
    EXPECT_EQ(layer->hp, STARTING_DRYNESS);
}

// Overlap shelters from either side; only a player on the faced side irritates.
TEST_F(GameLayerTest, OnlyTheFacedSideIrritatesButBothShelter) {
    setPlayerX(2000); // no eaves here
    const struct {
        float personX;
        int direction;
        int change;
    } cases[] = {{1960, 2, 0}, {2040, 1, 0}, {2000, 1, 0}, {2000, 2, 0}, {1960, 1, 1}, {2040, 2, 1}};
    for (const auto& c : cases) {
        placePerson(0, c.personX, c.direction, 180);
        layer->irritation[0] = 100;
        step(30);
        EXPECT_EQ(layer->irritation[0], 100 + 30 * c.change) << "person " << c.personX << " dir " << c.direction;
    }
    EXPECT_EQ(layer->hp, STARTING_DRYNESS);
}

// Apart from the player a counter above half falls by one per frame and
// skips from half + 1 to half − 1; at or below half it stays.
TEST_F(GameLayerTest, IrritationDecaysToHalfMinusOne) {
    Umbrella* p = placePerson(0, 3600, 2, 180);
    const struct {
        int start;
        int frames;
        int end;
        bool question;
    } cases[] = {{100, 9, 91, true},  {100, 10, 89, false}, {100, 60, 89, false},
                 {90, 60, 90, false}, {170, 7, 163, false}, {170, 8, 162, true}};
    for (const auto& c : cases) {
        layer->irritation[0] = c.start;
        step(c.frames);
        EXPECT_EQ(layer->irritation[0], c.end) << "from " << c.start << " after " << c.frames;
        EXPECT_EQ(layer->questionMarks[0]->isVisible(), c.question) << "from " << c.start << " after " << c.frames;
    }
    EXPECT_EQ(layer->questionMarks[0]->getPosition(), Vec2(3600, p->getPositionY() + 324));
    EXPECT_EQ(layer->angerMarks[0]->getPosition(), Vec2(3600, p->getPositionY() + 324));
}

// The push goes against the person's heading: player 200, person 100, within
// 0.03 s; the player stops although the finger stays down, the person turns
// back after 0.2 s, and control returns after 1.5 s.
void GameLayerTest::checkPushAway(Umbrella* person, int direction) {
    const float against = direction == 1 ? -1.0f : 1.0f;
    const float personX = person->getPositionX();
    const unsigned int pushes = effectPlays(PUSH_SOUND);
    headless->touchBegan(RIGHT_HALF, 0); // the finger stays down throughout
    layer->irritation[0] = 180;

    headless->step(); // the player steps to 970, still touching: push
    EXPECT_FALSE(layer->controlEnabled);
    EXPECT_EQ(layer->moveState, 0);
    EXPECT_EQ(effectPlays(PUSH_SOUND), pushes + 1);
    EXPECT_EQ(person->isFlippedX(), direction == 2); // turned the other way

    headless->step(3);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), 970 + against * 200);
    EXPECT_FLOAT_EQ(person->getPositionX(), personX + against * 100);

    headless->step(6); // 0.15 s after the push
    EXPECT_EQ(person->isFlippedX(), direction == 2);
    headless->step(6); // 0.25 s
    EXPECT_EQ(person->isFlippedX(), direction == 1);

    // A new press while locked steers nothing; its release still stops.
    headless->touchBegan(RIGHT_HALF, 1);
    EXPECT_EQ(layer->moveState, 0);
    headless->touchEnded(RIGHT_HALF, 1);

    headless->step(72); // 1.45 s
    EXPECT_FALSE(layer->controlEnabled);
    headless->step(6); // 1.55 s
    EXPECT_TRUE(layer->controlEnabled);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), 970 + against * 200); // the held finger walks no more
    EXPECT_TRUE(layer->player->isVisible());
    EXPECT_EQ(effectPlays(PUSH_SOUND), pushes + 1);
    EXPECT_EQ(log.countEqualTo("migi"), 1u);

    headless->touchBegan(RIGHT_HALF, 2);
    EXPECT_EQ(layer->moveState, 1);
}

TEST_F(GameLayerTest, PushAwayToTheLeftByAPersonHeadingRight) { checkPushAway(placePerson(0, 920, 1, 180), 1); }

TEST_F(GameLayerTest, PushAwayToTheRightByAPersonHeadingLeft) { checkPushAway(placePerson(0, 1000, 2, 180), 2); }

// Two people at their limit in one frame: the lower index pushes, the other's
// counter freezes (and keeps its mark) while control is off.
TEST_F(GameLayerTest, OnlyTheFirstPersonAtItsLimitPushes) {
    placePerson(0, 920, 1, 180);
    placePerson(1, 930, 1, 180);
    layer->irritation[0] = 180;
    layer->irritation[1] = 180;
    const unsigned int pushes = effectPlays(PUSH_SOUND);
    step();
    EXPECT_EQ(layer->irritation[0], 0);
    EXPECT_EQ(layer->irritation[1], 180);
    EXPECT_EQ(effectPlays(PUSH_SOUND), pushes + 1);
    step(30);
    EXPECT_EQ(layer->irritation[1], 180);
    EXPECT_TRUE(layer->angerMarks[1]->isVisible());
}

// A spawner list shorter than personCount: every per-person loop stops at the
// list's end (the list is reallocated to its size so a read past it is caught).
TEST_F(GameLayerTest, PerPersonLoopsStopAtTheSpawnersList) {
    auto& umbrellas = layer->umbrellaCreator->umbrellas;
    umbrellas.resize(3);
    umbrellas.shrink_to_fit();
    placePerson(2, 920, 1, 180);
    layer->irritation[2] = 180;
    const unsigned int pushes = effectPlays(PUSH_SOUND);
    step(100); // push, facing restored, control back
    EXPECT_EQ(effectPlays(PUSH_SOUND), pushes + 1);
    EXPECT_TRUE(layer->controlEnabled);
}

// --- shop doors -------------------------------------------------------------------

const cocos2d::SEL_SCHEDULE REARM = CC_SCHEDULE_SELECTOR(GameLayer::rearmShopRespawn);

// Everybody starts at a street end (so the 6 s re-arm timer runs) and every
// door test draws the given outcome.
class ShopDoorTest : public GameplayTest {
protected:
    // After set-up every generator gets a seed whose door draw is `wanted`.
    void openWithDoorDraw(const std::function<bool(int doorDraw)>& wanted) {
        open(streetEndSeed());
        seeds.seed = findSeed([&wanted](std::uint32_t seed) { return wanted(Draws(seed).next(0, 3)); });
        parkEveryoneFrom(0);
        door = placePerson(0, 2800, 1, 200);
        door->kind = 0;
    }

    int reentries() const { return static_cast<int>(log.countStartingWith("fjilidhshifh")); }

    Umbrella* door = nullptr; // the person standing in the doorway
};

TEST_F(ShopDoorTest, ReentersAtMostOncePerRearmPeriod) {
    openWithDoorDraw([](int doorDraw) { return doorDraw <= 1; });
    EXPECT_TRUE(layer->isScheduled(REARM));

    step(350); // 5.83 s: the first re-arm comes at 6 s
    EXPECT_EQ(reentries(), 0);
    EXPECT_FALSE(layer->shopRespawnReady);

    const std::size_t childrenBefore = layer->getChildrenCount();
    int frame = 350;
    while (reentries() == 0 && frame < 380) {
        step();
        ++frame;
    }
    ASSERT_EQ(reentries(), 1);
    EXPECT_NEAR(frame, 361, 2);
    EXPECT_EQ(log.countEqualTo("fjilidhshifh1"), 1u); // moveDirection before the change
    EXPECT_FALSE(layer->shopRespawnReady);

    // One generator, drawn in order: direction, kind, limit, door.
    std::mt19937 g(seeds.seed);
    const int direction = Random::between(g, 1, 2);
    const int kind = Random::between(g, 0, 1);
    const int limit = kind == 0 ? Random::between(g, 180, 360) : Random::between(g, 240, 420);
    const int doorIndex = Random::between(g, 0, 1);
    EXPECT_EQ(door->direction, direction);
    EXPECT_EQ(door->moveDirection, direction);
    EXPECT_EQ(door->kind, kind);
    EXPECT_EQ(door->irritationLimit, limit);
    EXPECT_EQ(door->getFileName(), kind == 0 ? "GameScene/umbrellaMob.png" : "GameScene/umbrellaman_0.png");
    EXPECT_EQ(door->getPosition(), Vec2(doorIndex == 0 ? 2800 : 4400, 378));
    EXPECT_EQ(door->isFlippedX(), direction == 1);
    EXPECT_EQ(door->getOpacity(), 0);
    EXPECT_EQ(layer->irritation[0], 0);

    // The leaving copy: the old look where the person stood, beneath everybody.
    ASSERT_EQ(layer->getChildrenCount(), childrenBefore + 1);
    cocos2d::Sprite* copy = nullptr;
    for (cocos2d::Node* child : layer->getChildren()) {
        auto* sprite = dynamic_cast<cocos2d::Sprite*>(child);
        if (sprite != nullptr && sprite->getFileName() == "GameScene/umbrellaMob.png") copy = sprite;
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getFileName(), "GameScene/umbrellaMob.png");
    EXPECT_EQ(copy->getPosition(), Vec2(2800, 378));
    EXPECT_TRUE(copy->isFlippedX());
    EXPECT_FLOAT_EQ(copy->getScale(), 1.6f);
    EXPECT_EQ(copy->getLocalZOrder(), 0);

    step(33); // 0.55 s
    EXPECT_EQ(door->getOpacity(), 255);
    step(33); // 1.1 s
    EXPECT_EQ(layer->getChildrenCount(), childrenBefore);

    // From now on every 3 s.
    step(180 - 66 - 10); // 2.83 s after the first re-entry
    EXPECT_EQ(reentries(), 1);
    step(20); // 3.17 s
    EXPECT_EQ(reentries(), 2);
    step(160); // 5.83 s
    EXPECT_EQ(reentries(), 2);
    step(20);
    EXPECT_EQ(reentries(), 3);
}

TEST_F(ShopDoorTest, DrawOfTwoOrThreeOnlyHoldsTheStreetEndRespawn) {
    openWithDoorDraw([](int doorDraw) { return doorDraw >= 2; });
    step(400);
    EXPECT_EQ(reentries(), 0);
    EXPECT_TRUE(layer->shopRespawnReady);
    EXPECT_FALSE(door->canRespawn);
    EXPECT_EQ(door->getPosition(), Vec2(2800, 378));
}

// --- stage lines cut short or garbled ---------------------------------------------

// The fixture stage's line as shipped:
// "B,0,0,0,0,0,0<F,0,0,0,0,0,0<S,0,1,0,2,0,3<G,1<n".
struct FaultyStageData {
    const char* name;
    std::string file; // the whole Stage/StageData.txt
    int stage;
    std::string report; // the one line naming Stage/StageData.txt
};

void PrintTo(const FaultyStageData& c, std::ostream* out) { *out << c.name; }

const FaultyStageData FAULTY_STAGE_DATA[] = {
    {"CutInTheBuildingRow", "B,0,0,0,0,0,0<F,0,0,0,0,0,0<S,0,1,0,2", 0,
     "Stage/StageData.txt:1: the stage cannot be cleared: no goal door"},
    {"CutBeforeTheBuildings", "B,0,0,0,0,0,0<F,0,0,0", 0,
     "Stage/StageData.txt:1: the stage cannot be cleared: no street and no goal door"},
    {"CutAfterTheGoalKey", "B,0,0,0,0,0,0<F,0,0,0,0,0,0<S,0,1,0,2,0,3<G", 0,
     "Stage/StageData.txt:1: \"G\" needs a value, the goal stays at 0"},
    {"GoalPastTheShops", "B,0,0,0,0,0,0<F,0,0,0,0,0,0<S,0,1,0,2,0,3<G,7<n\n", 0,
     "Stage/StageData.txt:1: goal 7 names no shop (2 placed so far), the goal stays at 0"},
    {"GoalWithoutBuildings", "B,0,0,0<G,1<n\n", 0,
     "Stage/StageData.txt:1: goal 1 names no shop (0 placed so far), the goal stays at 0"},
    {"SecondLineCut", "B,0,0,0,0,0,0<F,0,0,0,0,0,0<S,0,1,0,2,0,3<G,1<n\nB,0,0", 1,
     "Stage/StageData.txt:2: the stage cannot be cleared: no street and no goal door"},
    {"SecondLineGarbled", "B,0,0,0,0,0,0<F,0,0,0,0,0,0<S,0,1,0,2,0,3<G,1<n\nS0,1,2,3;G1\n", 1,
     "Stage/StageData.txt:2: the stage cannot be cleared: no goal door"},
    {"FileCutBeforeTheStage", "B,0,0,0,0,0,0<F,0,0,0,0,0,0<S,0,1,0,2,0,3<G,1<n\n", 2,
     "Stage/StageData.txt:3: no such line, the file has 1"},
};

// The fixtures with Stage/StageData.txt replaced; made before the play opens.
class FaultyStageFolder {
protected:
    FaultyStageFolder() {
        const std::filesystem::path from = testsupport::fixtures("gameplay");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
            if (entry.is_regular_file()) {
                folder.copyIn(entry.path().string(), std::filesystem::relative(entry.path(), from).string());
            }
        }
    }
    testsupport::ResourceFolder folder;
};

class FaultyStageTest : private FaultyStageFolder,
                        public GameplayTest,
                        public ::testing::WithParamInterface<FaultyStageData> {
protected:
    FaultyStageTest() : GameplayTest(folder.path()) {}
    void SetUp() override {
        ASSERT_TRUE(folder.write("Stage/StageData.txt", GetParam().file));
        GameplayTest::SetUp();
    }
};

// Each fault is one line with its place counted from 1, as the stage check
// and editors count; the stage plays on as loaded, and running dry out in
// the rain is a miss as ever.
TEST_P(FaultyStageTest, LogsOneLineAtItsPlaceAndPlaysOn) {
    open(heldBackSeed(), GetParam().stage);
    std::vector<std::string> naming;
    for (const std::string& line : log.lines) {
        if (line.find("StageData") != std::string::npos) naming.push_back(line);
    }
    EXPECT_EQ(naming, std::vector<std::string>{GetParam().report});

    ASSERT_TRUE(layer->stageActive);
    layer->hp = 3;
    setPlayerX(3000); // out in the rain on every version of the street
    step(4);
    EXPECT_FALSE(layer->stageActive);
    EXPECT_EQ(resultScore(), 0);
}

INSTANTIATE_TEST_SUITE_P(CutAndGarbled, FaultyStageTest, ::testing::ValuesIn(FAULTY_STAGE_DATA),
                         [](const ::testing::TestParamInfo<FaultyStageData>& info) { return info.param.name; });

TEST_F(GameLayerTest, AStageThatCanBeClearedLogsNothingOfItsLine) { EXPECT_EQ(log.countContaining("StageData"), 0u); }

} // namespace
