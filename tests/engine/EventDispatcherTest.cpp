/*
 * Checks how touches reach listeners that are tied to nodes by scene-graph priority. Each test
 * starts with a running scene. It builds children with chosen z orders and attaches one-by-one
 * touch listeners that write "name.phase" into `journal`. It then feeds begin, move and end
 * touches straight into the director's dispatcher through `EngineAccess`. The tests cover the
 * hearing order, claiming and swallowing, listeners of nodes outside the scene, a disabled
 * dispatcher, the points a touch reports, and a handler that removes its own node.
 */
#include <gtest/gtest.h>

#include "EngineAccess.h"
#include "cocos2d.h"
#include "support/EngineTest.h"
#include "support/engine/Probe.h"

using namespace cocos2d;
using testsupport::Probe;

namespace {

class EventDispatcherTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Listeners only hear touches while their node is in a running scene (see the loose-node
        // test), so every test gets one here.
        scene = runScene();
    }

    // A listener on `node` that notes "<name>.<phase>" and claims the touch
    // when `claims` says so.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claims, bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The return value decides whether this listener claims the touch. Only claimers hear the
        // later moved and ended phases.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            journal.push_back(name + ".began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { journal.push_back(name + ".moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + ".ended"); };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    // `z` is the local z order among the parent's children. With a negative z the child is drawn
    // before its parent.
    Node* child(Node* parent, int z) {
        Node* made = Node::create();
        parent->addChild(made, z);
        return made;
    }
    EventDispatcher& dispatcher() { return *director().getEventDispatcher(); }
    // Defaults to touch id 0 at (100, 100), a point every node here covers, since plain nodes are
    // not hit-tested in these tests.
    void touch(TouchPhase phase, int id = 0, Vec2 at = Vec2(100, 100)) {
        EngineAccess::dispatchTouch(dispatcher(), phase, id, at);
    }

    Scene* scene = nullptr;
};

} // namespace

// Listeners hear in the reverse of drawing order. `front` (z 2) comes first, then `middle`'s child
// drawn after it, then `middle` (z 1), then `back` (z 0), and last `underBack`, which is drawn
// before `back`. The order in which the nodes were created does not matter.
TEST_F(EventDispatcherTest, NodeDrawnLastHearsFirst) {
    Node* back = child(scene, 0);
    Node* front = child(scene, 2);
    Node* middle = child(scene, 1);
    Node* underBack = child(back, -1);   // drawn before its parent
    Node* overMiddle = child(middle, 0); // drawn after its parent
    listen(back, "back", false, false);
    listen(front, "front", false, false);
    listen(middle, "middle", false, false);
    listen(underBack, "underBack", false, false);
    listen(overMiddle, "overMiddle", false, false);
    listen(front, "front2", false, false); // same node: order added
    touch(TouchPhase::BEGAN);
    EXPECT_EQ(journal, (std::vector<std::string>{"front.began", "front2.began", "overMiddle.began", "middle.began",
                                                 "back.began", "underBack.began"}));
}

// `front` hears first and declines. `middle` claims and swallows, so `back` never hears the began
// even though it would claim. The moved and ended phases go only to `middle`.
TEST_F(EventDispatcherTest, ClaimedTouchStaysWithItsClaimersAndSwallowingStopsIt) {
    Node* back = child(scene, 0);
    Node* middle = child(scene, 1);
    Node* front = child(scene, 2);
    listen(back, "back", true, false);
    listen(middle, "middle", true, true);
    listen(front, "front", false, true); // declines: swallowing does not matter
    touch(TouchPhase::BEGAN);
    touch(TouchPhase::MOVED);
    touch(TouchPhase::ENDED);
    EXPECT_EQ(journal, (std::vector<std::string>{"front.began", "middle.began", "middle.moved", "middle.ended"}));

    // Without swallowing both claimers follow the touch.
    journal.clear();
    // `top` (z 3) claims without swallowing. With `middle` gone, the begin of touch 1 passes
    // `top`, `front` and `back`. The ended goes to the two claimers in the same order, and `front`
    // is left out because it declined.
    Node* top = child(scene, 3);
    listen(top, "top", true, false);
    middle->removeFromParent(); // its listener goes with the cleanup
    touch(TouchPhase::BEGAN, 1);
    touch(TouchPhase::ENDED, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"top.began", "front.began", "back.began", "top.ended", "back.ended"}));
}

// A listener on a node outside any scene stays registered (count 1) but hears nothing.
TEST_F(EventDispatcherTest, OnlyRunningNodesHearAndCleanupRemovesTheirListeners) {
    Node* loose = Node::create();
    // Keeps the node alive while it has no parent, both before it is added and after it is
    // removed. The release at the end balances this.
    loose->retain();
    listen(loose, "loose", true, true);
    touch(TouchPhase::BEGAN);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);

    scene->addChild(loose);
    touch(TouchPhase::BEGAN, 1);
    EXPECT_EQ(journal, std::vector<std::string>{"loose.began"});

    // Removing without cleanup pauses the listener rather than dropping it. Neither the moved
    // phase of the claimed touch 1 nor a fresh touch 2 reaches it, and the count stays 1 until
    // `cleanup()`.
    loose->removeFromParentAndCleanup(false); // paused: kept, silent
    touch(TouchPhase::MOVED, 1);
    touch(TouchPhase::BEGAN, 2);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
    loose->cleanup();
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
    loose->release();
}

// A begin dropped while disabled leaves no claimer, so the moved and ended phases of touch 0 find
// nobody after re-enabling.
TEST_F(EventDispatcherTest, DisabledDispatcherDropsEventsAndLeavesNoHalfClaimedTouch) {
    Node* node = child(scene, 0);
    listen(node, "node", true, true);
    dispatcher().setEnabled(false);
    touch(TouchPhase::BEGAN, 0);
    dispatcher().setEnabled(true);
    touch(TouchPhase::MOVED, 0);
    touch(TouchPhase::ENDED, 0);
    EXPECT_TRUE(journal.empty());

    // Touch 1 is claimed, then its end is dropped while disabled. The dispatcher forgets the
    // touch, so the later moved and ended phases of id 1 go unheard and only the began remains.
    touch(TouchPhase::BEGAN, 1);
    dispatcher().setEnabled(false);
    touch(TouchPhase::ENDED, 1); // dropped, and the touch is forgotten
    dispatcher().setEnabled(true);
    touch(TouchPhase::MOVED, 1);
    touch(TouchPhase::ENDED, 1);
    EXPECT_EQ(journal, std::vector<std::string>{"node.began"});
}

// View points go in with y down. `getLocation` flips y against a design height of 1080: (100, 60)
// becomes (100, 1020) and (130, 80) becomes (130, 1000). The deltas are taken between flipped
// points: (130 - 100, 1000 - 1020) = (30, -20), and at the end (140, 1005) - (130, 1000) = (10,
// 5).
TEST_F(EventDispatcherTest, TouchReportsDesignPointsInBothOrientationsAndItsDelta) {
    Node* node = child(scene, 0);
    std::vector<std::string> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&seen](Touch* touch, Event*) {
        EXPECT_EQ(touch->getLocationInView(), Vec2(130, 80));
        EXPECT_EQ(touch->getLocation(), Vec2(130, 1000));
        EXPECT_EQ(touch->getPreviousLocation(), Vec2(100, 1020));
        EXPECT_EQ(touch->getStartLocation(), Vec2(100, 1020));
        EXPECT_EQ(touch->getDelta(), Vec2(30, -20));
        seen.push_back("moved");
    };
    listener->onTouchEnded = [&seen](Touch* touch, Event*) {
        EXPECT_EQ(touch->getDelta(), Vec2(10, 5));
        EXPECT_EQ(touch->getStartLocation(), Vec2(100, 1020));
        EXPECT_EQ(touch->getID(), 7);
        seen.push_back("ended");
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    touch(TouchPhase::BEGAN, 7, Vec2(100, 60));
    touch(TouchPhase::MOVED, 7, Vec2(130, 80));
    touch(TouchPhase::ENDED, 7, Vec2(140, 75));
    EXPECT_EQ(seen, (std::vector<std::string>{"moved", "ended"}));
}

// The began handler takes its own node out of the scene in the middle of dispatch. The test
// expects the node to be destroyed and its listener removed with it, so the ended touch finds no
// claimer.
TEST_F(EventDispatcherTest, HandlerMayRemoveItsOwnNode) {
    bool destroyed = false;
    Probe* probe = Probe::create("probe");
    // The probe reports its own destruction through this flag.
    probe->destroyed = &destroyed;
    scene->addChild(probe);
    frames(1); // only the scene holds it now
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [probe](Touch*, Event*) {
        probe->removeFromParent();
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, probe);
    touch(TouchPhase::BEGAN);
    touch(TouchPhase::ENDED);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}
