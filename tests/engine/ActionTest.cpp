/*
 * Steps actions on a Probe in a running scene and reads the node's state after each step. Time
 * comes only from frames(count, dt); without a dt each frame is a sixtieth of a second, so 15
 * frames make a quarter second. The tests cover when a newly started action gets its first step,
 * relative moves, fades from the current opacity, blinking, leftover time in sequences and
 * repeats, and who holds a running action. They also cover Follow with and without a boundary.
 */
#include <gtest/gtest.h>

#include "cocos2d.h"
#include "support/EngineTest.h"
#include "support/JournalAction.h"
#include "support/LogCapture.h"
#include "support/engine/Probe.h"

using namespace cocos2d;
using testsupport::JournalAction;
using testsupport::Probe;

namespace {

class ActionTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        // The probe writes its events into the fixture's journal, which some tests compare in
        // order.
        node = Probe::create("node", &journal);
        scene->addChild(node);
    }

    Scene* scene = nullptr;
    Probe* node = nullptr;
};

} // namespace

// An action started between frames gets the whole next dt (0.1). One started from inside an update
// gets nothing in that frame and the whole 0.3 of the next.
TEST_F(ActionTest, ActionRunBeforeAFrameStepsInItRunDuringUpdatesStepsInTheNext) {
    JournalAction* early = JournalAction::create(nullptr);
    node->runAction(early); // as from a touch handler, before the frame
    frames(1, 0.1f);
    EXPECT_EQ(early->steps, std::vector<float>{0.1f});

    JournalAction* late = JournalAction::create(nullptr);
    // The test reads late->steps after frames have passed, so it keeps its own reference until the
    // release below.
    late->retain();
    node->onUpdate = [this, late](float) {
        if (node->updates == 1) node->runAction(late);
    };
    node->scheduleUpdate();
    frames(1, 0.2f);
    EXPECT_TRUE(late->steps.empty());
    frames(1, 0.3f);
    EXPECT_EQ(late->steps, std::vector<float>{0.3f}); // that frame's whole dt
    late->release();
}

// Moves add up: x = 10 + 120 × 0.25 = 40, and y = 20 + 60 × (0.25 / 0.5) = 50. After the jump of
// 1000, the rest of each delta is added on top: 1040 + 90 = 1130 and 50 + 30 = 80.
TEST_F(ActionTest, MoveByAddsItsDeltaOnTopOfOtherMoves) {
    node->setPosition(10, 20);
    node->runAction(MoveBy::create(1.0f, Vec2(120, 0)));
    node->runAction(MoveBy::create(0.5f, Vec2(0, 60)));
    frames(15); // a quarter second
    EXPECT_NEAR(node->getPositionX(), 40.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-3);
    node->setPositionX(node->getPositionX() + 1000); // moved by other means meanwhile
    frames(45);
    EXPECT_NEAR(node->getPositionX(), 1130.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 80.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, FadesGoFromTheOpacityAtTheStart) {
    struct Case {
        const char* name;
        GLubyte start;
        std::function<FadeTo*()> make;
        GLubyte atQuarter;
        GLubyte atEnd;
    };
    // Quarter values round to the nearest step: 255 − 200/4 = 205, 200 − 50 = 150, 255/4 = 63.75 →
    // 64, and 128 + 127/4 = 159.75 → 160.
    const Case cases[] = {
        {"FadeTo", 255, [] { return FadeTo::create(1.0f, 55); }, 205, 55},
        {"FadeOut", 200, [] { return FadeOut::create(1.0f); }, 150, 0},
        {"FadeIn", 0, [] { return FadeIn::create(1.0f); }, 64, 255},
        {"FadeIn from half", 128, [] { return FadeIn::create(1.0f); }, 160, 255},
    };
    for (const Case& c : cases) {
        node->setOpacity(c.start);
        node->runAction(c.make());
        frames(15);
        EXPECT_EQ(node->getOpacity(), c.atQuarter) << c.name;
        frames(45);
        EXPECT_EQ(node->getOpacity(), c.atEnd) << c.name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionTest, BlinkInvertsTheFirstHalfOfEachSliceAndRestoresTheStart) {
    for (bool startVisible : {true, false}) {
        node->setVisible(startVisible);
        node->runAction(Blink::create(1.0f, 2)); // slices of 0.5 s
        std::vector<bool> seen;
        for (int i = 0; i < 4; ++i) {
            // The first step is 0.125 and each later one is 0.25, which gives the times listed
            // below.
            frames(1, 0.125f + (i == 0 ? 0.0f : 0.125f));
            seen.push_back(node->isVisible() == startVisible);
        }
        // t = 0.125, 0.375, 0.625, 0.875
        EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true})) << startVisible;
        frames(1, 0.125f);
        EXPECT_EQ(node->isVisible(), startVisible);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
    // 8 blinks in 1.5 s give slices of 0.1875 s, so at 0.05 the node is inside a first half.
    // Stopping the blink there brings back the visibility it started with.
    Blink* blink = Blink::create(1.5f, 8);
    node->setVisible(true);
    node->runAction(blink);
    frames(1, 0.05f); // hidden now
    EXPECT_FALSE(node->isVisible());
    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, SequenceHandsOnLeftoverTimeAndRemoveSelfFreesTheTargetWhenTheFadeEnds) {
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(0, 10)), nullptr));
    // With steps of 0.3: at 0.3, x = 6. At 0.6 the first move ends at 10 and its 0.1 of leftover
    // gives y = 2. Then y = 8 at 0.9 and 10 at 1.2.
    const Vec2 expected[] = {Vec2(6, 0), Vec2(10, 2), Vec2(10, 8), Vec2(10, 10)};
    for (const Vec2& at : expected) {
        frames(1, 0.3f);
        EXPECT_NEAR(node->getPositionX(), at.x, 1e-4);
        EXPECT_NEAR(node->getPositionY(), at.y, 1e-4);
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    bool destroyed = false;
    Probe* copy = Probe::create("copy", &journal);
    copy->destroyed = &destroyed;
    scene->addChild(copy);
    copy->runAction(Sequence::create(FadeOut::create(1.0f), RemoveSelf::create(), nullptr));
    copy->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(1, 0)))); // ends with its node
    // The fade lasts 60 frames, so after 59 it is not yet at zero. On the 60th RemoveSelf runs,
    // and the endless move does not keep the node alive.
    frames(59);
    EXPECT_EQ(copy->getParent(), scene);
    EXPECT_GT(copy->getOpacity(), 0);
    frames(1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionTest, RepeatForeverCarriesOverTimeAndStoppingItEndsIt) {
    // The move repeats with time carried over: 2.5 s give 25, and another 0.75 s gives 32.5.
    auto* repeat = RepeatForever::create(MoveBy::create(1.0f, Vec2(10, 0)));
    repeat->retain(); // the game keeps its own reference
    node->runAction(repeat);
    frames(1, 2.5f);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-4);
    frames(1, 0.75f);
    EXPECT_NEAR(node->getPositionX(), 32.5f, 1e-4);
    node->stopAction(repeat);
    node->stopAction(repeat); // no longer running: nothing happens
    frames(3);
    EXPECT_NEAR(node->getPositionX(), 32.5f, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    repeat->release();

    // The title prompt: fade out and in for ever.
    node->setOpacity(255);
    node->runAction(
        RepeatForever::create(Sequence::create(FadeTo::create(1.0f, 0), FadeTo::create(1.0f, 255), nullptr)));
    // At 1.5 s the fade-in is halfway: 127.5 → 128. At 2.5 s a new cycle began at 2.0, and 255 −
    // 127.5 rounds to 128 again.
    frames(1, 1.5f);
    EXPECT_EQ(node->getOpacity(), 128);
    frames(1, 1.0f);
    EXPECT_EQ(node->getOpacity(), 128); // 0.5 s into the next fade-out
}

TEST_F(ActionTest, ManagerHoldsARunningActionUntilItIsDone) {
    const long before = Ref::liveObjectCount();
    node->runAction(MoveBy::create(0.5f, Vec2(1, 1)));
    // The count is taken after one frame, once the autorelease pool has let go. After 30 frames
    // (0.5 s) the move is done and the manager frees it.
    frames(1); // the pool has let go; only the manager holds it
    EXPECT_EQ(Ref::liveObjectCount(), before + 1);
    frames(29);
    EXPECT_EQ(Ref::liveObjectCount(), before);

    testsupport::LogCapture log;
    auto* move = MoveBy::create(1.0f, Vec2(60, 0));
    node->runAction(move);
    // Running the same action twice logs one line, and the action keeps running once.
    node->runAction(move); // already running: ignored, not started again
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, FollowKeepsTheFollowedNodeAtTheScreenCentre) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Node* camera = Node::create();
    layer->addChild(camera);
    camera->setPosition(1500, 540);
    layer->runAction(Follow::create(camera));
    frames(1);
    // The layer goes to the screen centre (960, 540) minus the target, with the layer's scale
    // applied. With scale 2: 960 − 4000 × 2 = −7040 and 540 − 540 × 2 = −540.
    EXPECT_EQ(layer->getPosition(), Vec2(960 - 1500, 0));
    camera->setPositionX(4000);
    layer->setScale(2.0f);
    frames(100);
    EXPECT_EQ(layer->getPosition(), Vec2(960 - 8000, 540 - 1080));
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u); // never done

    // With a boundary the screen stays inside it.
    Layer* bounded = Layer::create();
    scene->addChild(bounded);
    Node* target = Node::create();
    bounded->addChild(target);
    bounded->runAction(Follow::create(target, Rect(0, 0, 3000, 1080)));
    struct Case {
        float x;
        float expectedLayerX;
    };
    // The layer's x is held in [−(3000 − 1920), 0]. For 100, 960 − 100 = 860 becomes 0; for 1500
    // it is −540; for 2900, −1940 becomes −1080. The boundary is as tall as the screen, so y stays
    // at 0.
    for (const Case& c : {Case{100, 0}, Case{1500, -540}, Case{2900, -1080}}) {
        target->setPosition(c.x, 540);
        frames(1);
        EXPECT_EQ(bounded->getPositionX(), c.expectedLayerX) << c.x;
        EXPECT_EQ(bounded->getPositionY(), 0.0f);
    }
}
