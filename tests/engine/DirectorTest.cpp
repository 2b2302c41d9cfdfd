/*
 * Checks the Director's frame order, scene replacement, fade transitions, stopped animation and
 * teardown. Each scene holds a Probe that appends its lifecycle events to the fixture's journal
 * and counts its updates and enters, so tests compare journals and counters after advancing with
 * frames. A fade is also visited directly with a RecordingRenderer to see what it draws and how
 * opaque its fill is, and the last test reads real pixels through a Headless harness.
 */
#include <gtest/gtest.h>

#include "EngineAccess.h"
#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"
#include "support/Colors.h"
#include "support/EngineTest.h"
#include "support/JournalAction.h"
#include "support/ResourceFolder.h"
#include "support/engine/Probe.h"
#include "support/engine/RecordingRenderer.h"

using namespace cocos2d;
using testsupport::JournalAction;
using testsupport::Probe;
using testsupport::RecordingRenderer;

namespace {

// The journal and the frames helper come from the shared engine test base.
class DirectorTest : public testsupport::EngineTest {
protected:
    // A scene with one updating probe child.
    Scene* sceneWithProbe(const std::string& name, Probe** probe) {
        Scene* scene = Scene::create();
        *probe = Probe::create(name, &journal);
        (*probe)->scheduleUpdate();
        // The probe is handed back through the out parameter so the test can watch and steer it
        // after the scene goes to the director.
        scene->addChild(*probe);
        return scene;
    }
};

} // namespace

// Within one frame the journal must show actions first, then the update, then timers, then the
// scene change, and last the pool drain that frees the temporary probe.
TEST_F(DirectorTest, FrameRunsActionsUpdatesTimersSceneChangeThenDrainsThePool) {
    Probe* a = nullptr;
    director().runWithScene(sceneWithProbe("a", &a));
    // runWithScene enters a at once, before any frame is run.
    EXPECT_EQ(journal, std::vector<std::string>{"a.enter"});
    frames(1);
    journal.clear();

    // An interval of zero makes tick fire every frame, after the update.
    a->schedule(CC_SCHEDULE_SELECTOR(Probe::tick), 0.0f);
    a->runAction(JournalAction::create(&journal));
    // Replacing the scene from inside an update must not swap it mid-frame; the swap waits for the
    // frame's scene change.
    a->onUpdate = [this](float) {
        Probe::create("temp", &journal); // autoreleased: lives to the end of the frame
        Probe* b = nullptr;
        director().replaceScene(sceneWithProbe("b", &b));
        EXPECT_EQ(director().getRunningScene()->getChildren().at(0)->getName(), "a"); // not yet
    };
    frames(1);
    // a leaves fully, exit then cleanup then destruction, before b enters; temp is freed only
    // after all that.
    EXPECT_EQ(journal, (std::vector<std::string>{"action", "a.update", "a.tick", "a.exit", "a.cleanup", "a.destroyed",
                                                 "b.enter", "temp.destroyed"}));
    // One frame from each frames(1) call.
    EXPECT_EQ(director().getTotalFrames(), 2u);
}

// Two requests in one frame: the later one replaces the earlier, and the dropped scene is cleaned
// up without ever entering.
TEST_F(DirectorTest, ReplaceSceneTakesEffectInTheNextSceneChangeAndTheLastRequestWins) {
    Probe* a = nullptr;
    Probe* b = nullptr;
    Probe* c = nullptr;
    director().runWithScene(sceneWithProbe("a", &a));
    frames(1);
    journal.clear();
    Scene* second = sceneWithProbe("b", &b);
    Scene* third = sceneWithProbe("c", &c);
    director().replaceScene(second);
    director().replaceScene(third);
    // b is never shown: cleaned up at once, freed with the frame's pool.
    EXPECT_EQ(journal, std::vector<std::string>{"b.cleanup"});
    // The running scene is still a until the next frame's scene change.
    EXPECT_EQ(director().getRunningScene()->getChildren().at(0), a);
    journal.clear();
    frames(1);
    EXPECT_EQ(director().getRunningScene(), third);
    // b is freed after c enters, when the frame's pool drains.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.update", "a.exit", "a.cleanup", "a.destroyed", "c.enter", "b.destroyed"}));
    frames(1);
    // The frame that swapped c in ran a's update, not c's, so one more frame gives c exactly one
    // update and one enter.
    EXPECT_EQ(c->updates, 1);
    EXPECT_EQ(c->enters, 1);
}

TEST_F(DirectorTest, FadeEntersTheNewSceneAtOnceKeepsTheOldRunningAndHoldsTouchesBack) {
    Probe* a = nullptr;
    Probe* b = nullptr;
    director().runWithScene(sceneWithProbe("a", &a));
    bool aDestroyed = false;
    a->destroyed = &aDestroyed;
    auto* listener = EventListenerTouchOneByOne::create();
    int touchesOnB = 0;
    // Counts every touch that begins on it; returning true claims the touch.
    listener->onTouchBegan = [&touchesOnB](Touch*, Event*) { return ++touchesOnB > 0; };
    Scene* next = sceneWithProbe("b", &b);
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, b);
    director().replaceScene(TransitionFade::create(1.0f, next, Color3B::WHITE));

    frames(1); // the transition starts in this frame's scene change
    auto* fade = dynamic_cast<TransitionScene*>(director().getRunningScene());
    ASSERT_NE(fade, nullptr);
    // The in-scene enters in the fade's first frame, and touch dispatch is switched off while the
    // fade runs.
    EXPECT_EQ(b->enters, 1);
    EXPECT_FALSE(director().getEventDispatcher()->isEnabled());

    // After 31 frames a has updated in each, and b in each after the first, since it entered after
    // that frame's updates.
    frames(30);
    EXPECT_EQ(b->updates, 30); // the new scene lives during the fade
    EXPECT_EQ(a->updates, 31); // and the old one still does
    // Touches sent during the fade do not reach b while the dispatcher is disabled.
    EngineAccess::dispatchTouch(*director().getEventDispatcher(), TouchPhase::BEGAN, 0, Vec2(10, 10));
    EngineAccess::dispatchTouch(*director().getEventDispatcher(), TouchPhase::ENDED, 0, Vec2(10, 10));
    EXPECT_EQ(touchesOnB, 0);

    // Halfway the colour covers all, and the new scene is behind it.
    RecordingRenderer halfway;
    // Thirty frames after the start is half of the 1 s fade at the 1/60 s steps these counts
    // imply, so the fill covers fully with b drawn under it.
    EngineAccess::visit(*fade, halfway, Transform{}, 1.0f);
    EXPECT_EQ(halfway.names(), (std::vector<std::string>{"b", "fill"}));
    EXPECT_NEAR(halfway.calls[1].opacity, 1.0f, 1e-4);

    // 59 frames after the start the fade is still running; the 60th reaches one second and hands
    // over to next.
    frames(29);
    EXPECT_EQ(director().getRunningScene(), fade);
    frames(1); // one second after the start
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_TRUE(aDestroyed);
    EXPECT_EQ(b->enters, 1);
    EXPECT_TRUE(director().getEventDispatcher()->isEnabled());
    EXPECT_EQ(b->updates, 60); // entered after the updates of the fade's first frame

    // With the fade over, dispatch is on again and the next touch reaches b.
    EngineAccess::dispatchTouch(*director().getEventDispatcher(), TouchPhase::BEGAN, 0, Vec2(10, 10));
    EXPECT_EQ(touchesOnB, 1);
}

TEST_F(DirectorTest, FadeDrawsOutSceneThenInSceneUnderTheColour) {
    Probe* a = nullptr;
    Probe* b = nullptr;
    director().runWithScene(sceneWithProbe("a", &a));
    director().replaceScene(TransitionFade::create(2.0f, sceneWithProbe("b", &b), Color3B::RED));
    frames(1);
    auto* fade = dynamic_cast<TransitionScene*>(director().getRunningScene());
    ASSERT_NE(fade, nullptr);
    struct Case {
        int frames;
        const char* shown;
        float cover;
    };
    // Frames of 0.25 s: progress 0.125, 0.375, 0.625, 0.875.
    for (const Case& c : {Case{1, "a", 0.25f}, Case{2, "a", 0.75f}, Case{2, "b", 0.75f}, Case{2, "b", 0.25f}}) {
        frames(c.frames, 0.25f);
        RecordingRenderer renderer;
        EngineAccess::visit(*fade, renderer, Transform{}, 1.0f);
        ASSERT_EQ(renderer.names(), (std::vector<std::string>{c.shown, "fill"}));
        // The cover is twice the progress in the first half and twice what remains in the second:
        // 0.125 gives 0.25, 0.375 gives 0.75, 0.625 gives 0.75, 0.875 gives 0.25.
        EXPECT_NEAR(renderer.calls[1].opacity, c.cover, 1e-4);
        // The fill spans the whole design resolution, not just the scene's content.
        EXPECT_TRUE(renderer.calls[1].box.equals(Rect(0, 0, 1920, 1080)));
        EXPECT_EQ(renderer.fillColors[0], Color3B::RED);
    }
}

TEST_F(DirectorTest, ReplaceDuringAFadeWaitsForItsEnd) {
    Probe* a = nullptr;
    Probe* b = nullptr;
    Probe* c = nullptr;
    director().runWithScene(sceneWithProbe("a", &a));
    director().replaceScene(TransitionFade::create(0.5f, sceneWithProbe("b", &b), Color3B::WHITE));
    frames(1);
    Scene* third = sceneWithProbe("c", &c);
    // Requested mid-fade, it is held back rather than cutting the fade short.
    director().replaceScene(third);
    frames(29);
    EXPECT_EQ(c->enters, 0);
    journal.clear();
    frames(1); // the fade ends and c follows in the same step
    EXPECT_EQ(director().getRunningScene(), third);
    EXPECT_EQ(c->enters, 1);
    // Both the out-scene and the fade's in-scene leave and are freed in the same step, before c
    // enters.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.update", "b.update", "a.exit", "a.cleanup", "a.destroyed", "b.exit",
                                                 "b.cleanup", "b.destroyed", "c.enter"}));
    EXPECT_TRUE(director().getEventDispatcher()->isEnabled());
}

TEST_F(DirectorTest, FadeIntoTheSceneAlreadyShownKeepsItRunning) {
    Probe* a = nullptr;
    Scene* first = sceneWithProbe("a", &a);
    director().runWithScene(first);
    // The fade's in-scene is the scene already running.
    director().replaceScene(TransitionFade::create(0.5f, first, Color3B::WHITE));
    frames(40);
    // After the 0.5 s fade, a was neither entered again nor stopped, and it updated in every one
    // of the 40 frames.
    EXPECT_EQ(director().getRunningScene(), first);
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(a->enters, 1);
    EXPECT_EQ(a->updates, 40);
}

TEST_F(DirectorTest, TeardownDuringAFadeFreesBothScenes) {
    Probe* a = nullptr;
    Probe* b = nullptr;
    director().runWithScene(sceneWithProbe("a", &a));
    a->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(1, 0))));
    director().replaceScene(TransitionFade::create(2.0f, sceneWithProbe("b", &b), Color3B::WHITE));
    // A second fade is requested before the first has started.
    director().replaceScene(TransitionFade::create(2.0f, Scene::create(), Color3B::WHITE));
    frames(10);
    // Destroying the director with fades pending must free the first scene exactly once.
    Director::destroyInstance();
    EXPECT_TRUE(std::count(journal.begin(), journal.end(), "a.destroyed") == 1);
    // the fixture checks that nothing else is left
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrame) {
    Probe* a = nullptr;
    director().runWithScene(sceneWithProbe("a", &a));
    director().stopAnimation();
    EXPECT_FALSE(director().isAnimating());
    frames(5);
    // No frame runs while animation is stopped, so the probe is never updated.
    EXPECT_EQ(a->updates, 0);
    director().startAnimation();
    frames(5);
    // Only the five frames after startAnimation count.
    EXPECT_EQ(a->updates, 5);
}

TEST_F(DirectorTest, SizesWithoutAViewAreTheDesignResolution) {
    // With no view, both sizes are the design resolution.
    EXPECT_EQ(director().getWinSize(), Size(1920, 1080));
    EXPECT_EQ(director().getVisibleSize(), Size(1920, 1080));
    director().setAnimationInterval(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(director().getAnimationInterval(), 1.0f / 30.0f);
}

TEST_F(DirectorTest, FadeThroughWhiteReachesTheWindow) {
    testsupport::ResourceFolder folder;
    folder.writeImage("green.png", 1920, 1080, Color3B::GREEN);
    // The window is 320 by 180, but colorAt takes design points, so 960, 540 is the centre.
    cocos2d::testing::Headless harness(Size(320, 180), folder.path());
    Scene* first = Scene::create();
    Sprite* backdrop = Sprite::create("green.png");
    backdrop->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    first->addChild(backdrop);
    harness.runWithScene(first);
    harness.step(1);
    EXPECT_TRUE(testsupport::near(harness.capture().colorAt(Vec2(960, 540)), Color3B::GREEN));

    director().replaceScene(TransitionFade::create(1.0f, Scene::create(), Color3B::WHITE));
    harness.step(31); // starts, then half a second
    // Half a second into the 1 s fade the white cover is full.
    EXPECT_TRUE(testsupport::near(harness.capture().colorAt(Vec2(960, 540)), Color3B::WHITE));
    harness.step(30); // the empty in-scene is all that is left
    // The empty in-scene draws nothing, so the centre reads black once the fade is over.
    EXPECT_TRUE(testsupport::near(harness.capture().colorAt(Vec2(960, 540)), Color3B::BLACK));
}
