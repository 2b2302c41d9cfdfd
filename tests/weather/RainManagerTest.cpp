/*
 * Tests RainManager by driving it one frame at a time, outside any running scene. The fixture
 * builds a headless engine over a temporary folder that holds rain.png, and retains each manager
 * it makes. Each step calls update with a sixtieth of a second and then drains the autorelease
 * pool. The tests check spawn timing, the population cap, how drops on and below the bottom line
 * are recycled or removed, the spawn range that setCenterX sets, where placeDrop puts a drop, and
 * which seeds the random draws use. Only the last test runs a manager inside a scene that the
 * harness steps.
 */
#include "weather/RainManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>

#include "cocos2d/testing/Headless.h"
#include "support/LogCapture.h"
#include "support/ResourceFolder.h"
#include "support/SeedControl.h"

namespace {

// The three start heights, computed as the game computes them.
const std::set<float> START_HEIGHTS{1080.0f * (100 * 0.01f), 1080.0f * (101 * 0.01f), 1080.0f * (102 * 0.01f)};

// Drives a manager frame by frame by hand, outside any running scene, and
// ends each frame as the director does, by draining the autorelease pool, so
// a removed drop is really freed.
class RainManagerTest : public ::testing::Test {
protected:
    // Every drop sprite loads rain.png, so the folder gets that image before any test makes a
    // manager or a drop.
    RainManagerTest() { folder.addImages({"rain.png"}); }
    // Gives back the one retain that hold took for each object, so managers and kept drops are
    // freed when the test ends.
    ~RainManagerTest() override {
        for (cocos2d::Ref* held : held_) held->release();
    }

    // frame drains the autorelease pool, so a manager with no parent needs this retain to outlive
    // its first frame.
    RainManager* makeManager(int maxDrops) {
        RainManager* manager = RainManager::create(maxDrops);
        hold(manager);
        return manager;
    }
    // Retains and records an object so it survives the pool drains; removed drops stay alive this
    // way so a test can read their parent and reference count.
    template <class T>
    T* hold(T* object) {
        object->retain();
        held_.push_back(object);
        return object;
    }
    void frame(RainManager* manager) {
        manager->update(1.0f / 60.0f);
        cocos2d::AutoreleasePool::getInstance().clear();
    }

    // folder is declared before harness, so it is constructed first and its path already exists
    // when the harness is given it.
    testsupport::ResourceFolder folder;
    cocos2d::testing::Headless harness{cocos2d::Size(960, 540), folder.path()};

private:
    std::vector<cocos2d::Ref*> held_;
};

// A fresh manager has a spawn countdown of 2, an empty list and a range of 0..0, which stays until
// setCenterX is called.
TEST_F(RainManagerTest, StartsEmptyWithTheRangeAtZero) {
    RainManager* manager = makeManager(120);
    EXPECT_EQ(manager->maxDrops, 120);
    EXPECT_FLOAT_EQ(manager->spawnTimer, 2);
    EXPECT_EQ(manager->spawnMinX, 0);
    EXPECT_EQ(manager->spawnMaxX, 0);
    EXPECT_TRUE(manager->drops.empty());
}

TEST_F(RainManagerTest, SpawnsOnTheThirdFrameThenEverySecondUntilOneOverTheLimit) {
    RainManager* manager = makeManager(2);
    std::vector<std::size_t> counts;
    // The count is taken after each frame, so entry k is the population once call k has finished.
    for (int call = 1; call <= 12; ++call) {
        frame(manager);
        counts.push_back(manager->drops.size());
    }
    // The (maxDrops + 1)-th drop comes on call 2 × maxDrops + 3 = 7.
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3}));
    // Each listed drop is also a child of the manager; removals and recycles keep the two counts
    // equal.
    EXPECT_EQ(manager->getChildrenCount(), 3u);
}

// With 120 the ceiling is 121, reached on call 2 × 120 + 3 = 243, well inside 600 calls; the
// per-frame check shows a removed drop also leaves the node tree.
TEST_F(RainManagerTest, PopulationReachesAndNeverExceedsMaxDropsPlusOne) {
    RainManager* manager = makeManager(120);
    std::size_t most = 0;
    for (int call = 1; call <= 600; ++call) {
        frame(manager);
        most = std::max(most, manager->drops.size());
        ASSERT_EQ(manager->getChildrenCount(), manager->drops.size());
    }
    EXPECT_EQ(most, 121u);
}

// The drop starts exactly one fall above 200, so the first frame leaves it on the bottom line; the
// second takes it below, and with one drop under a limit of 5 it is recycled.
TEST_F(RainManagerTest, DropOnTheBottomLineFallsOnceMoreThenIsRecycled) {
    RainManager* manager = makeManager(5);
    manager->spawnTimer = 1000; // no spawning in this test
    manager->spawnDrop();
    Rain* drop = manager->drops.at(0);
    drop->setPositionY(200 + drop->fallSpeed);

    frame(manager);
    EXPECT_FLOAT_EQ(drop->getPositionY(), 200); // on the line is not below it

    frame(manager);
    ASSERT_EQ(manager->drops.size(), 1u);
    // Recycling moves the same sprite back up rather than creating a new one, so the pointer is
    // unchanged.
    EXPECT_EQ(manager->drops.at(0), drop); // the same sprite back at the top
    EXPECT_EQ(START_HEIGHTS.count(drop->getPositionY()), 1u) << drop->getPositionY();
    EXPECT_EQ(drop->getParent(), manager);
}

TEST_F(RainManagerTest, OverTheLimitLandingDropsAreRemovedUntilBackAtTheLimit) {
    RainManager* manager = makeManager(2);
    manager->spawnTimer = 1000;
    for (int i = 0; i < 4; ++i) manager->spawnDrop();
    // first and third are held by the test, so after their removal they can still be inspected;
    // falling starts at 1000 and does not land this frame.
    Rain* first = hold(manager->drops.at(0));
    Rain* falling = manager->drops.at(1);
    Rain* third = hold(manager->drops.at(2));
    Rain* fourth = manager->drops.at(3);
    first->setPositionY(201);
    falling->setPositionY(1000);
    third->setPositionY(201);
    fourth->setPositionY(201);

    frame(manager);
    // 4 > 2: the first lander goes; 3 > 2: so does the next; at 2 the last is recycled.
    ASSERT_EQ(manager->drops.size(), 2u);
    EXPECT_EQ(manager->drops.at(0), falling);
    EXPECT_EQ(manager->drops.at(1), fourth);
    EXPECT_FLOAT_EQ(falling->getPositionY(), 1000 - falling->fallSpeed); // the one after a removal fell too
    EXPECT_EQ(START_HEIGHTS.count(fourth->getPositionY()), 1u);
    for (Rain* removed : {first, third}) {
        EXPECT_EQ(removed->getParent(), nullptr);
        EXPECT_EQ(removed->getReferenceCount(), 1u); // only this test still holds it
    }
    EXPECT_EQ(manager->getChildrenCount(), 2u);
}

TEST_F(RainManagerTest, WithZeroKeepsOneDropFalling) {
    RainManager* manager = makeManager(0);
    frame(manager);
    frame(manager);
    frame(manager);
    ASSERT_EQ(manager->drops.size(), 1u);
    Rain* firstDrop = hold(manager->drops.at(0));

    int frames = 0;
    while (!manager->drops.empty() && frames < 100) {
        frame(manager);
        ++frames;
    }
    ASSERT_TRUE(manager->drops.empty()) << "the drop never reached the bottom";
    // With one drop over a limit of 0 the lander is removed, which leaves the list empty.
    EXPECT_EQ(firstDrop->getParent(), nullptr); // removed, not recycled

    frame(manager); // the countdown kept falling: a new drop at once
    ASSERT_EQ(manager->drops.size(), 1u);
    EXPECT_NE(manager->drops.at(0), firstDrop);

    // Over 200 more frames the single drop keeps being removed and replaced, and the list never
    // holds two.
    for (int call = 0; call < 200; ++call) {
        frame(manager);
        ASSERT_LE(manager->drops.size(), 1u);
    }
}

// A centre x, the range expected from it, and the line setCenterX is expected to log.
struct CenterCase {
    float x;
    int spawnMinX;
    int spawnMaxX;
    std::string logLine;
};

// Names each case by its log line in the test output.
void PrintTo(const CenterCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.logLine); }

class SetCenterXTest : public RainManagerTest, public ::testing::WithParamInterface<CenterCase> {};

// Two calls with the same x give the same range and each logs a line. The centre is truncated
// towards zero and widened by 1920 on each side: 100.7 becomes 100, giving -1820..2020.
TEST_P(SetCenterXTest, RangeIsOneScreenWidthEachSideOfTheTruncatedCentre) {
    RainManager* manager = makeManager(10);
    testsupport::LogCapture log;
    manager->setCenterX(GetParam().x);
    manager->setCenterX(GetParam().x);
    EXPECT_EQ(manager->spawnMinX, GetParam().spawnMinX);
    EXPECT_EQ(manager->spawnMaxX, GetParam().spawnMaxX);
    EXPECT_EQ(log.lines, (std::vector<std::string>{GetParam().logLine, GetParam().logLine})); // every call logs
}

INSTANTIATE_TEST_SUITE_P(Centres, SetCenterXTest,
                         ::testing::Values(CenterCase{960, -960, 2880, "-960,2880"},
                                           CenterCase{0, -1920, 1920, "-1920,1920"},
                                           CenterCase{100.7f, -1820, 2020, "-1820,2020"},
                                           CenterCase{-100.7f, -2020, 1820, "-2020,1820"})); // towards zero

// Until setCenterX is called the range is 0..0, so every spawn lands at x 0, and 60 spawns cover
// all three start heights.
TEST_F(RainManagerTest, PlacesAtXZeroUntilCentredThenWithinTheRange) {
    RainManager* manager = makeManager(10);
    manager->spawnTimer = 1000;
    std::set<float> heights;
    for (int i = 0; i < 60; ++i) {
        manager->spawnDrop();
        const Rain* drop = manager->drops.back();
        EXPECT_FLOAT_EQ(drop->getPositionX(), 0);
        heights.insert(drop->getPositionY());
    }
    EXPECT_EQ(heights, START_HEIGHTS); // only these three, and all of them

    // A centre of 5000 gives 3080..6920; then placeDrop is called 400 times on one drop only.
    manager->setCenterX(5000);
    Rain* drop = manager->drops.at(0);
    const cocos2d::Vec2 before = manager->drops.at(1)->getPosition();
    int lowest = 1 << 30;
    int highest = -(1 << 30);
    for (int i = 0; i < 400; ++i) {
        manager->placeDrop(drop);
        lowest = std::min(lowest, static_cast<int>(drop->getPositionX()));
        highest = std::max(highest, static_cast<int>(drop->getPositionX()));
    }
    EXPECT_GE(lowest, 3080);
    EXPECT_LE(highest, 6920);
    EXPECT_LT(lowest, 3080 + 400); // the draws spread over the range
    EXPECT_GT(highest, 6920 - 400);
    EXPECT_EQ(manager->drops.at(1)->getPosition(), before); // falling drops keep their x
}

TEST_F(RainManagerTest, EachDrawingOperationBuildsItsOwnGenerator) {
    testsupport::SeedControl seeds(7, testsupport::SeedControl::Then::Count);
    RainManager* manager = makeManager(10);
    manager->setCenterX(960);
    manager->spawnDrop(); // seed 7: the drop's speed; seed 8: height, then x

    // The reference values come from std::mt19937 seeded with 7 and 8 and the same distributions,
    // so the expected numbers are the library's own draws.
    std::mt19937 speedGenerator(7);
    const int speed = std::uniform_int_distribution<int>(18, 23)(speedGenerator);
    std::mt19937 placeGenerator(8);
    const int h = std::uniform_int_distribution<int>(100, 102)(placeGenerator);
    const int x = std::uniform_int_distribution<int>(-960, 2880)(placeGenerator);

    const Rain* drop = manager->drops.at(0);
    EXPECT_FLOAT_EQ(drop->fallSpeed, static_cast<float>(speed));
    EXPECT_FLOAT_EQ(drop->getPositionX(), static_cast<float>(x));
    EXPECT_FLOAT_EQ(drop->getPositionY(), 1080.0f * (static_cast<float>(h) * 0.01f));
    // The counter ends at 9, so spawning a drop built exactly two generators.
    EXPECT_EQ(seeds.seed, 9u);
}

// Here the scheduler calls update through the scene. Spawns on frames 3, 5, …, 19 give 9 drops
// after 20 steps, and the check allows one either side.
TEST_F(RainManagerTest, RunsEveryFrameInTheRunningScene) {
    cocos2d::Scene* scene = cocos2d::Scene::create();
    RainManager* manager = RainManager::create(120);
    scene->addChild(manager);
    harness.runWithScene(scene);
    harness.step(20);
    EXPECT_GE(manager->drops.size(), 8u);
    EXPECT_LE(manager->drops.size(), 10u);
}

} // namespace
