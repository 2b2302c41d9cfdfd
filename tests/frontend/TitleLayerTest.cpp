/*
 * Checks the title screen by running a TitleScene in a headless engine and driving it with
 * touches, keys and a plugged-in controller, one frame at a time. The fixture's SetUp builds the
 * scene and takes its TitleLayer. Each case then reads the layer's canTap and isLeaving flags, its
 * walking figure, blinking prompt and key prompt, and the audio engine's state. The shared helpers
 * buttonSounds, runningFade and fadeTarget report what the engine has started, such as the fade to
 * the stage select. The parameterized suites run the same path once for each key or pad button.
 */
#include "frontend/TitleLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d/testing/Headless.h"
#include "frontend/StageScene.h"
#include "frontend/TitleNode.h"
#include "frontend/TitleScene.h"
#include "support/GameQueries.h"
#include "support/KeyInput.h"
#include "support/LogCapture.h"

using testsupport::buttonSounds;
using testsupport::fadeTarget;
using testsupport::runningFade;

namespace {

// The title with the game's own resources.
class TitleLayerTest : public ::testing::Test {
protected:
    // runWithScene makes the title the running scene before the layer is read. ASSERT_NE ends the
    // test if the scene exposes no layer, so later steps never dereference null.
    void SetUp() override {
        scene = TitleScene::create();
        harness.runWithScene(scene);
        layer = scene->titleLayer;
        ASSERT_NE(layer, nullptr);
    }

    // The harness is a fixture member, so each test gets its own engine.
    cocos2d::testing::Headless harness;
    TitleScene* scene = nullptr;
    TitleLayer* layer = nullptr;
};

// With no input for 30 frames, the figure keeps its start point and standing image, and taps stay
// allowed.
TEST_F(TitleLayerTest, FigureStandsStillUntilTheTap) {
    harness.step(30);
    EXPECT_EQ(layer->walker->getPosition(), cocos2d::Vec2(576, 324));
    EXPECT_EQ(layer->walker->getFileName(), "GameScene/arukuRight2.png");
    EXPECT_FALSE(layer->isLeaving);
    EXPECT_TRUE(layer->canTap);
    EXPECT_EQ(CocosDenshion::SimpleAudioEngine::getInstance()->getBackgroundMusicPath(), "Music/title.mp3");
    EXPECT_EQ(layer->rainBehind->spawnMinX, -960);
    EXPECT_EQ(layer->rainFront->spawnMaxX, 2880);
}

TEST_F(TitleLayerTest, OnlyTheFirstTapLeavesAndEveryTapIsClaimed) {
    // The log counts "getStageItem" lines: 31 boards plus 1 preview make 32 for a single stage
    // select, so a count of 32 shows that the second tap built no second screen.
    testsupport::LogCapture log; // each stage select screen builds 31 boards and one more for its preview
    harness.touchBegan(cocos2d::Vec2(300, 900));
    harness.touchEnded(cocos2d::Vec2(300, 900));
    // A second tap before the fade has begun (once it has, the engine holds touches back).
    harness.touchBegan(cocos2d::Vec2(1500, 200));
    harness.touchMoved(cocos2d::Vec2(1400, 200));
    harness.touchEnded(cocos2d::Vec2(1400, 200));
    // The layer is called directly with null touch and event. It still returns true, so a touch
    // after leaving is claimed rather than passed on.
    EXPECT_TRUE(layer->onTouchBegan(nullptr, nullptr));

    EXPECT_EQ(buttonSounds(), 1u);
    EXPECT_FALSE(layer->canTap);
    EXPECT_TRUE(layer->isLeaving);
    int boardsBuilt = 0;
    for (const std::string& line : log.lines) boardsBuilt += line == "getStageItem" ? 1 : 0;
    EXPECT_EQ(boardsBuilt, 32) << "one stage select screen";

    // The fade is first seen one frame after the tap. Its out scene must be this title.
    harness.step(1);
    ASSERT_NE(runningFade(), nullptr);
    EXPECT_FLOAT_EQ(runningFade()->getDuration(), 2.0f);
    EXPECT_EQ(runningFade()->getOutScene(), scene);
    EXPECT_NE(fadeTarget<StageScene>(), nullptr);
}

// Holding a touch starts the walk: after frame n, x is 576 + 10n, so frame 80 ends at 1376.
TEST_F(TitleLayerTest, FigureWalksOffTenPointsPerFrameCyclingItsWalkImages) {
    harness.touchBegan(cocos2d::Vec2(960, 540));
    std::vector<std::string> images;
    std::vector<int> frames; // how many frames each image stayed
    for (int frame = 1; frame <= 80; ++frame) {
        harness.step(1);
        ASSERT_FLOAT_EQ(layer->walker->getPositionX(), 576.0f + 10.0f * static_cast<float>(frame)) << frame;
        const std::string& image = layer->walker->getFileName();
        if (images.empty() || images.back() != image) {
            images.push_back(image);
            frames.push_back(0);
        }
        ++frames.back();
    }
    EXPECT_FLOAT_EQ(layer->walker->getPositionY(), 324.0f);
    const std::vector<std::string> expected = {"GameScene/arukuRight1.png", "GameScene/arukuRight2.png",
                                               "GameScene/arukuRight3.png", "GameScene/arukuRight2.png",
                                               "GameScene/arukuRight1.png"};
    EXPECT_EQ(images, expected);
    // The last run is not checked because frame 80 cuts it short. Four runs of about 18 frames use
    // 72 frames, which leaves about 8 for the fifth. At 60 frames per second, 18 frames is 0.3 s.
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) EXPECT_NEAR(frames[i], 18, 1) << "0.3 s per image";
}

// The prompt fades to near 0 opacity by frame 60 and returns near 255 by frame 120, so one blink
// lasts two seconds. The small tolerances allow for frame timing.
TEST_F(TitleLayerTest, PromptBlinksOverTwoSecondsWhileTheLogoStays) {
    TitleNode* node = layer->titleNode;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->logo->getPosition(), cocos2d::Vec2(960, 756));
    EXPECT_EQ(node->tapPrompt->getPosition(), cocos2d::Vec2(960, 216));
    EXPECT_EQ(node->tapPrompt->getOpacity(), 255);
    harness.step(60);
    EXPECT_LE(node->tapPrompt->getOpacity(), 5);
    harness.step(60);
    EXPECT_GE(node->tapPrompt->getOpacity(), 250);
    EXPECT_EQ(node->logo->getOpacity(), 255);
}

// --- keys and controller -----------------------------------------------------

using testsupport::KeyInput;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
using Pad = cocos2d::Controller::Key;

class TitleKeyTest : public TitleLayerTest, public ::testing::WithParamInterface<KeyInput> {};

// Stepping once after plugging the controller opens the pad before the press. Two frames of
// walking at 10 points each put the figure at 596.
TEST_P(TitleKeyTest, TakesTheFirstTapsPath) {
    ASSERT_TRUE(harness.plugController());
    harness.step(1);
    GetParam().press(harness);
    harness.step(1); // heard, and the fade asked for
    EXPECT_EQ(buttonSounds(), 1u);
    EXPECT_TRUE(layer->isLeaving);
    EXPECT_FALSE(layer->canTap);
    harness.step(1);
    ASSERT_NE(fadeTarget<StageScene>(), nullptr);
    EXPECT_FLOAT_EQ(runningFade()->getDuration(), 2.0f);
    EXPECT_FLOAT_EQ(layer->walker->getPositionX(), 576.0f + 20.0f) << "walking off";
}

INSTANTIATE_TEST_SUITE_P(Inputs, TitleKeyTest,
                         ::testing::Values(KeyInput::keyboard("Return", KeyCode::KEY_ENTER),
                                           KeyInput::keyboard("Space", KeyCode::KEY_SPACE),
                                           KeyInput::pad("A", Pad::BUTTON_A),
                                           KeyInput::pad("Start", Pad::BUTTON_START)),
                         [](const auto& info) { return info.param.name; });

// Left arrow, P and B leave the title as it was. Escape asks the director to end without a button
// sound.
TEST_F(TitleLayerTest, EscapeEndsTheProgramAndOtherKeysDoNothing) {
    for (KeyCode key : {KeyCode::KEY_LEFT_ARROW, KeyCode::KEY_P, KeyCode::KEY_B}) harness.keyPressed(key);
    harness.step(1);
    EXPECT_TRUE(layer->canTap);
    EXPECT_FALSE(cocos2d::Director::getInstance()->isEndRequested());

    harness.keyPressed(KeyCode::KEY_ESCAPE);
    harness.step(1);
    EXPECT_TRUE(cocos2d::Director::getInstance()->isEndRequested());
    EXPECT_EQ(buttonSounds(), 0u);
}

// The mute set with M stays on after the 2 s fade, which takes about 120 of the 130 frames. The
// stage select still sets its music volume to 0.5 while muted.
TEST_F(TitleLayerTest, MMutesAndUnmutesAndTheMuteOutlastsTheScreen) {
    auto* audio = CocosDenshion::SimpleAudioEngine::getInstance();
    ASSERT_FALSE(audio->isMuted());
    harness.keyPressed(KeyCode::KEY_M);
    harness.step(1);
    EXPECT_TRUE(audio->isMuted());
    EXPECT_TRUE(layer->canTap) << "M is no tap";

    harness.keyPressed(KeyCode::KEY_ENTER);
    harness.step(130); // through the fade into the stage select, which sets its own volume
    ASSERT_NE(testsupport::running<StageScene>(), nullptr);
    EXPECT_TRUE(audio->isMuted());
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.5f);

    // M is released before the second press, which turns the sound back on.
    harness.keyReleased(KeyCode::KEY_M);
    harness.keyPressed(KeyCode::KEY_M);
    harness.step(1);
    EXPECT_FALSE(audio->isMuted());
}

// --- the key prompt ------------------------------------------------------------------

struct PromptCase {
    // The name also becomes the test name suffix in the instantiation below.
    const char* name;
    bool pad;          // a controller's button, else a key
    const char* shown; // the prompt's text
};

class TitlePromptTest : public TitleLayerTest, public ::testing::WithParamInterface<PromptCase> {};

// Keys or a pad name the key that starts; before any input, and once a
// touch or a click came last, nothing shows but the designed title.
TEST_P(TitlePromptTest, NamesTheKeyAfterKeysAndNothingAfterATouch) {
    // Two frames run before the check, so the prompt is checked only after the screen is up. It
    // must still be hidden because no input has come yet.
    harness.step(2);
    ASSERT_NE(layer->keyPrompt, nullptr);
    EXPECT_FALSE(layer->keyPrompt->isVisible()) << "before any input";
    if (GetParam().pad) {
        // The pad case is skipped, not failed, where the harness cannot plug a virtual controller.
        if (!harness.plugController()) GTEST_SKIP() << "no virtual game controller here";
        harness.step(1);
        harness.controllerButton(cocos2d::Controller::Key::BUTTON_DPAD_LEFT, true);
    } else {
        harness.keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_LEFT_ARROW); // nothing on the title
    }
    harness.step(2);
    EXPECT_TRUE(layer->keyPrompt->isVisible());
    EXPECT_EQ(layer->keyPrompt->label->getString(), GetParam().shown);
    EXPECT_TRUE(layer->canTap) << "the key did not start";
    // A touch comes last: it is the tap, and the prompt goes with the title.
    harness.touchBegan(cocos2d::Vec2(960, 540));
    harness.touchEnded(cocos2d::Vec2(960, 540));
    harness.step(1);
    EXPECT_FALSE(layer->keyPrompt->isVisible());
}

// The Key case expects the Return prompt and the Pad case the A prompt. Each case's name field is
// used as its test name.
INSTANTIATE_TEST_SUITE_P(Inputs, TitlePromptTest,
                         ::testing::Values(PromptCase{"Key", false, "Return: スタート"},
                                           PromptCase{"Pad", true, "A: スタート"}),
                         [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

} // namespace
