/*
 * Tests the result screen that ResultScene builds from a score and a kept best record. It checks
 * that the four result lines appear on a timed schedule but at most one per frame, and that
 * leaving is allowed only after the last line. A touch or key then fades to a new title scene with
 * a duration that depends on the key. Parameterised suites check the miss and clear texts and
 * layout, the frame of 100 umbrellas that fades in around the text, and the optional best-record
 * line. The last tests check that the key prompt appears at the end only when a key, not a touch,
 * came last. The fixture's open() runs the scene in the harness and finds the layer, whose public
 * fields the tests inspect directly.
 */
#include "frontend/ResultLayer.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "cocos2d/testing/Headless.h"
#include "frontend/ResultScene.h"
#include "frontend/TitleLayer.h"
#include "frontend/TitleScene.h"
#include "support/GameQueries.h"
#include "support/KeyInput.h"

using testsupport::fadeTarget;
using testsupport::findChild;
using testsupport::runningFade;

namespace {

class ResultLayerTest : public ::testing::Test {
protected:
    // Runs the scene first so the layer exists before findChild searches it.
    void open(int score, ResultBest best = ResultBest()) {
        ResultScene* scene = ResultScene::create(score, best);
        harness.runWithScene(scene);
        layer = findChild<ResultLayer>(scene);
        ASSERT_NE(layer, nullptr);
    }

    // Counts visible labels among resultLabels; hidden ones are still present.
    int visibleLines() const {
        int count = 0;
        for (cocos2d::Label* label : layer->resultLabels) count += label->isVisible() ? 1 : 0;
        return count;
    }

    // at() throws on an index outside the four lines instead of reading past them.
    cocos2d::Label* line(int k) const { return layer->resultLabels.at(static_cast<std::size_t>(k)); }

    cocos2d::testing::Headless harness;
    ResultLayer* layer = nullptr;
};

// The first frame lasts 10 s, long enough for every line's time to pass, yet only one line appears
// per frame. Every touch before the end returns true (claimed) but changes nothing. After the
// fifth frame leaving is allowed, and no fade shows that the earlier touches were ignored.
TEST_F(ResultLayerTest, LongFirstFrameRevealsOneLinePerFrame) {
    open(42);
    ASSERT_EQ(layer->resultLabels.size(), 4u);
    EXPECT_EQ(visibleLines(), 0);
    for (int frame = 1; frame <= 4; ++frame) {
        harness.step(1, frame == 1 ? 10.0f : 1.0f / 60.0f);
        EXPECT_EQ(visibleLines(), frame);
        EXPECT_TRUE(line(frame - 1)->isVisible());
        EXPECT_FALSE(layer->canLeave);
        // A touch before the last line is claimed and does nothing.
        EXPECT_TRUE(layer->onTouchBegan(nullptr, nullptr));
    }
    harness.step(1);
    EXPECT_EQ(runningFade(), nullptr);
    EXPECT_TRUE(layer->canLeave);
}

TEST_F(ResultLayerTest, LinesShowAtOneTwoThreeAndFiveSeconds) {
    open(42);
    // Pairs of a cumulative frame count and the visible lines expected. Each step advances only
    // the difference from the last checkpoint, so 50, 70, 130, 190 and 310 frames bracket the 1,
    // 2, 3 and 5 second thresholds.
    const std::array<std::pair<int, int>, 5> schedule = {{{50, 0}, {70, 1}, {130, 2}, {190, 3}, {310, 4}}};
    int frames = 0;
    for (const auto& [atFrame, lines] : schedule) {
        harness.step(atFrame - frames);
        frames = atFrame;
        EXPECT_EQ(visibleLines(), lines) << "after " << frames << " frames";
    }
}

// Two touches in one frame: the first clears canLeave at once, so the second cannot start another
// fade, and the single fade lasts 4 s into a title that accepts taps.
TEST_F(ResultLayerTest, TapAfterTheLastLineFadesToANewTitleOnce) {
    open(42);
    harness.step(1, 10.0f);
    harness.step(4);
    ASSERT_TRUE(layer->canLeave);
    harness.touchBegan(cocos2d::Vec2(100, 100));
    harness.touchBegan(cocos2d::Vec2(200, 100), 1); // a second finger in the same frame
    EXPECT_FALSE(layer->canLeave);
    harness.step(1);
    ASSERT_NE(runningFade(), nullptr);
    EXPECT_FLOAT_EQ(runningFade()->getDuration(), 4.0f);
    TitleScene* title = fadeTarget<TitleScene>();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->titleLayer->canTap);
}

struct Outcome {
    int score;
    std::array<std::string, 4> texts;
    float lastLineScale; // line 3's height against line 0's
};

// Names the case in test lists (gtest would print the bytes, pointers
// among them, different every run).
void PrintTo(const Outcome& outcome, std::ostream* out) { *out << "score " << outcome.score; }

class ResultOutcomeTest : public ResultLayerTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(ResultOutcomeTest, ShowsTheTextsOfTheOutcomeAtTheirPlaces) {
    const Outcome& outcome = GetParam();
    open(outcome.score);
    // All lines are centred at x 960 on the 1920-wide screen, at fixed heights from 810 down to
    // 360.
    const std::array<float, 4> heights = {810, 710, 610, 360};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(line(k)->getString(), outcome.texts[static_cast<std::size_t>(k)]);
        EXPECT_EQ(line(k)->getPosition(), cocos2d::Vec2(960, heights[static_cast<std::size_t>(k)])) << "line " << k;
        EXPECT_EQ(line(k)->getAnchorPoint(), cocos2d::Vec2::ANCHOR_MIDDLE);
    }
    // Lines 0 to 2 share one size; line 3's differs.
    const float lineHeight = line(0)->getContentSize().height;
    ASSERT_GT(lineHeight, 0.0f);
    EXPECT_FLOAT_EQ(line(1)->getContentSize().height, lineHeight);
    EXPECT_FLOAT_EQ(line(2)->getContentSize().height, lineHeight);
    EXPECT_NEAR(line(3)->getContentSize().height / lineHeight, outcome.lastLineScale, 0.05);
}

// Score 0 gives the miss texts and a smaller last line (0.8). Any positive score gives the clear
// texts with the score placed in the third line and a last line twice as tall; score 1 shows that
// the smallest positive score already clears.
INSTANTIATE_TEST_SUITE_P(
    Scores, ResultOutcomeTest,
    ::testing::Values(
        Outcome{0, {"!!ミス!!", "ぬれすぎた!!", "いったん帰ってまた今度いこう", "アイアイガサって大変..."}, 0.8f},
        Outcome{137, {"!!クリア!!", "あまりぬれなかった！", "スコアは137", "ヤッタネ!!"}, 2.0f},
        Outcome{1, {"!!クリア!!", "あまりぬれなかった！", "スコアは1", "ヤッタネ!!"}, 2.0f}));

// All 100 umbrellas start at opacity 0. After 360 frames all lines are shown and every umbrella
// must be fully opaque, lie entirely on screen (both corners are checked) and overlap no result
// label.
TEST_P(ResultOutcomeTest, UmbrellaFrameFadesInWithoutCoveringTheText) {
    open(GetParam().score);
    ASSERT_EQ(layer->decorations.size(), 100u);
    for (cocos2d::Sprite* umbrella : layer->decorations) EXPECT_EQ(umbrella->getOpacity(), 0);
    harness.step(360); // every line shown, every umbrella faded in
    ASSERT_EQ(visibleLines(), 4);
    const cocos2d::Rect screen(0, 0, 1920, 1080);
    for (cocos2d::Sprite* umbrella : layer->decorations) {
        const cocos2d::Rect box = umbrella->getBoundingBox();
        EXPECT_EQ(umbrella->getOpacity(), 255);
        EXPECT_GT(box.size.width, 0.0f);
        EXPECT_TRUE(screen.containsPoint(box.origin) &&
                    screen.containsPoint(cocos2d::Vec2(box.getMaxX(), box.getMaxY())));
        for (cocos2d::Label* label : layer->resultLabels) {
            EXPECT_FALSE(box.intersectsRect(label->getBoundingBox())) << label->getString();
        }
    }
}

// --- keys and controller -----------------------------------------------------

struct ResultKey {
    testsupport::KeyInput input;
    float fade; // seconds of the fade to the title
};

void PrintTo(const ResultKey& key, std::ostream* out) { *out << key.input.name; }

class ResultKeyTest : public ResultLayerTest, public ::testing::WithParamInterface<ResultKey> {};

// A key pressed and released while lines are still coming starts nothing. Once canLeave is set, a
// press plus two frames starts the fade to the title, with a duration that depends on the key.
TEST_P(ResultKeyTest, LeavesForTheTitleOnlyOnceLeavingIsAllowed) {
    const ResultKey& key = GetParam();
    open(42);
    ASSERT_TRUE(harness.plugController());
    harness.step(1);
    key.input.press(harness);
    harness.step(1);
    key.input.release(harness);
    harness.step(1);
    EXPECT_EQ(runningFade(), nullptr) << "pressed while the lines were still coming";

    harness.step(1, 10.0f);
    harness.step(4);
    ASSERT_TRUE(layer->canLeave);
    key.input.press(harness);
    harness.step(1);
    harness.step(1);
    ASSERT_NE(fadeTarget<TitleScene>(), nullptr);
    EXPECT_FLOAT_EQ(runningFade()->getDuration(), key.fade);
}

using testsupport::KeyInput;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
using Pad = cocos2d::Controller::Key;

// Enter, Space and pad A fade over 4 s; Escape and pad B over 2 s. Each test is named after its
// input.
INSTANTIATE_TEST_SUITE_P(Inputs, ResultKeyTest,
                         ::testing::Values(ResultKey{KeyInput::keyboard("Return", KeyCode::KEY_ENTER), 4.0f},
                                           ResultKey{KeyInput::keyboard("Space", KeyCode::KEY_SPACE), 4.0f},
                                           ResultKey{KeyInput::pad("A", Pad::BUTTON_A), 4.0f},
                                           ResultKey{KeyInput::keyboard("Escape", KeyCode::KEY_ESCAPE), 2.0f},
                                           ResultKey{KeyInput::pad("B", Pad::BUTTON_B), 2.0f}),
                         [](const auto& info) { return info.param.input.name; });

// --- the kept record's line -------------------------------------------------------

struct BestLine {
    const char* name;
    int score;
    ResultBest best;
    const char* text; // nullptr: no line
};

void PrintTo(const BestLine& c, std::ostream* out) { *out << c.name; }

class ResultBestTest : public ResultLayerTest, public ::testing::WithParamInterface<BestLine> {};

// The line comes with the last of the four, below them; nothing kept adds
// nothing to the designed screen.
TEST_P(ResultBestTest, ShowsWithTheLastLine) {
    // With no kept record no best label is created, and the key prompt is hidden because no key
    // was pressed.
    const BestLine& c = GetParam();
    open(c.score, c.best);
    if (c.text == nullptr) {
        EXPECT_EQ(layer->bestLabel, nullptr);
        EXPECT_FALSE(layer->keyPrompt->isVisible());
        return;
    }
    ASSERT_NE(layer->bestLabel, nullptr);
    EXPECT_EQ(layer->bestLabel->getString(), c.text);
    for (int frame = 1; frame <= 3; ++frame) {
        harness.step(1, frame == 1 ? 10.0f : 1.0f / 60.0f);
        EXPECT_FALSE(layer->bestLabel->isVisible()) << "before the last line, frame " << frame;
    }
    harness.step(1);
    EXPECT_TRUE(line(3)->isVisible());
    EXPECT_TRUE(layer->bestLabel->isVisible());
    const cocos2d::Rect box = layer->bestLabel->getBoundingBox();
    EXPECT_LT(box.getMaxY(), line(3)->getBoundingBox().getMinY()) << "below the last line";
    EXPECT_GT(box.getMinY(), 120.0f) << "inside the umbrella frame";
}

// NEW_BEST shows this run's score; BEST_SO_FAR shows the kept 150 whether the run scored 90 or
// missed with 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ResultBestTest,
    ::testing::Values(BestLine{"NothingKept", 120, ResultBest(), nullptr},
                      BestLine{"NewBest", 120, ResultBest{ResultBest::Kind::NEW_BEST, 120}, "ベストこうしん!! 120"},
                      BestLine{"BestSoFar", 90, ResultBest{ResultBest::Kind::BEST_SO_FAR, 150}, "いままでのベスト 150"},
                      BestLine{"MissAfterAClear", 0, ResultBest{ResultBest::Kind::BEST_SO_FAR, 150},
                               "いままでのベスト 150"}),
    [](const ::testing::TestParamInfo<BestLine>& info) { return std::string(info.param.name); });

// After a key, the end of the result names the key that goes on.
TEST_F(ResultLayerTest, AfterAKeyTheEndNamesTheKey) {
    open(120);
    harness.keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_LEFT_ARROW); // nothing here
    harness.step(1, 2.5f);
    EXPECT_FALSE(layer->keyPrompt->isVisible()) << "not before the end";
    harness.step(6, 1.0f);
    ASSERT_TRUE(layer->canLeave);
    EXPECT_TRUE(layer->keyPrompt->isVisible());
    EXPECT_EQ(layer->keyPrompt->label->getString(), "Return: つぎへ");
    EXPECT_FALSE(layer->keyPrompt->label->getBoundingBox().intersectsRect(line(3)->getBoundingBox()));
}

// A touch that came after the key leaves the designed screen.
TEST_F(ResultLayerTest, AfterATouchTheEndIsAsDesigned) {
    // The touch comes after the key and before the end. It is claimed and does nothing else, but
    // it makes touch the last input, so the prompt stays hidden at the end.
    open(120);
    harness.keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_LEFT_ARROW);
    harness.step(1);
    harness.touchBegan(cocos2d::Vec2(960, 540)); // before the end: claimed, nothing else
    harness.touchEnded(cocos2d::Vec2(960, 540));
    harness.step(6, 1.0f);
    ASSERT_TRUE(layer->canLeave);
    EXPECT_FALSE(layer->keyPrompt->isVisible());
}

} // namespace
