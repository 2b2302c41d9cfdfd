#pragma once
// A play scene on the small fixture stage, stepped frame by frame, with its
// log captured and its random draws seeded.
//
// The fixture stage (tests/gameplay/fixtures/Stage/StageData.txt, stage 0)
// has six 800-point columns: 0 plain, 1 eaves sheltering x 900..1500,
// 2 plain, 3 a shop with its door at x 2800, 4 plain, 5 the goal shop with
// its door at x 4400. The player's box is 90 × 270 points around its
// position (y 189..459 at the start), an umbrella person's 80 × 200.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "base/Common.h"
#include "base/GameFacts.h"
#include "characters/Player.h"
#include "characters/Umbrella.h"
#include "characters/UmbrellaCreator.h"
#include "cocos2d/testing/Headless.h"
#include "frontend/ResultLayer.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "weather/RainManager.h"
#include "world/MapCreator.h"

#include "Draws.h"
#include "GameQueries.h"
#include "LogCapture.h"
#include "Paths.h"
#include "SeedControl.h"

namespace testsupport {

// Every person draws 1 at set-up: nobody is placed.
inline std::uint32_t heldBackSeed() {
    return findSeed([](std::uint32_t seed) { return Draws(seed).next(0, 1) == 1; });
}

// Every person draws 0 at set-up: each one starts at a street end.
inline std::uint32_t streetEndSeed() {
    return findSeed([](std::uint32_t seed) { return Draws(seed).next(0, 1) == 0; });
}

class GameplayTest : public ::testing::Test {
protected:
    explicit GameplayTest(std::string resourceRoot = fixtures("gameplay")) : resourceRoot_(std::move(resourceRoot)) {}

    void SetUp() override {
        headless = std::make_unique<cocos2d::testing::Headless>(cocos2d::Size(960, 540), resourceRoot_);
    }

    void TearDown() override {
        if (scene != nullptr) scene->release();
        scene = nullptr;
        layer = nullptr;
        headless.reset();
    }

    // Opens `stage` with `startHp` dryness; every generator is seeded with
    // `setupSeed` (and later with `seeds.seed`, which tests may change).
    void open(std::uint32_t setupSeed, int stage = 0, int startHp = STARTING_DRYNESS) {
        seeds.seed = setupSeed;
        scene = GameScene::create(stage, startHp);
        scene->retain(); // readable after the result scene has replaced it
        layer = scene->gameLayer;
        headless->runWithScene(scene);
    }

    void step(int frames = 1) { headless->step(frames); }

    Umbrella* person(int index) { return layer->umbrellaCreator->umbrellas[static_cast<std::size_t>(index)]; }

    // Puts person `index` on the street at x, frozen (no walking, bobbing or
    // timers of its own), facing `direction` with the given patience.
    Umbrella* placePerson(int index, float x, int direction, int limit) {
        Umbrella* p = person(index);
        p->unscheduleAllCallbacks();
        p->unscheduleUpdate();
        p->initWithFile("GameScene/umbrellaMob.png");
        p->setPosition(x, SCREEN_SIZE.height * STREET_HEIGHT);
        p->direction = direction;
        p->moveDirection = direction;
        p->irritationLimit = limit;
        p->applyFacing();
        return p;
    }

    // Freezes every placed person and parks it far below the street.
    void parkEveryoneFrom(int first) {
        for (std::size_t i = static_cast<std::size_t>(first); i < layer->umbrellaCreator->umbrellas.size(); ++i) {
            Umbrella* p = layer->umbrellaCreator->umbrellas[i];
            p->unscheduleAllCallbacks();
            p->unscheduleUpdate();
            p->setPosition(-10000.0f, -10000.0f);
        }
    }

    void setPlayerX(float x) { layer->player->setPositionX(x); }

    // The score on the result screen, or -1 when it is not showing.
    static int resultScore() {
        const ResultLayer* result = runningLayer<ResultLayer>();
        return result == nullptr ? -1 : result->score;
    }

    SeedControl seeds{0};
    LogCapture log;
    std::unique_ptr<cocos2d::testing::Headless> headless;
    GameScene* scene = nullptr; // retained by the test
    GameLayer* layer = nullptr;

private:
    std::string resourceRoot_;
};

} // namespace testsupport
