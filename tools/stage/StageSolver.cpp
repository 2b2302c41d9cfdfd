#include "tools/stage/StageSolver.h"

#include <algorithm>
#include <random>

#include "base/Common.h"
#include "base/Direction.h"
#include "base/GameFacts.h"
#include "base/Random.h"
#include "base/SceneFlow.h"
#include "characters/Player.h"
#include "frontend/ResultLayer.h"
#include "frontend/StageItem.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "tools/stage/SteeringBot.h"
#include "world/MapCreator.h"
#include "world/ShopBase.h"

namespace {

// The view: small, as nothing is drawn.
const cocos2d::Size VIEW_SIZE(192, 108);
// Design points on the halves of the screen a player presses.
const cocos2d::Vec2 RIGHT_HALF(1500, 540);
const cocos2d::Vec2 LEFT_HALF(400, 540);
// The straight walk's dryness: enough never to run dry, so that the whole
// way's rain is counted.
const int UNLIMITED_DRYNESS = 1000000;
// As the stage select's fade into play: the player waits it out at the start.
const int FADE_BUDGET = 600; // frames

cocos2d::Director& director() { return *cocos2d::Director::getInstance(); }

template <class T>
T* runningScene() {
    return dynamic_cast<T*>(director().getRunningScene());
}

int resultScore() {
    auto* scene = director().getRunningScene();
    if (scene == nullptr) return -1;
    for (cocos2d::Node* child : scene->getChildren()) {
        if (auto* result = dynamic_cast<ResultLayer*>(child)) return result->score;
    }
    return -1;
}

// Every generator of the play seeded from one sequence of `seed`'s.
class SeedSequence {
public:
    explicit SeedSequence(std::uint32_t seed) {
        previous_ = Random::setSeedSourceForTesting(
            [generator = std::mt19937(seed)]() mutable { return static_cast<std::uint32_t>(generator()); });
    }
    explicit SeedSequence(Random::SeedSource source) { previous_ = Random::setSeedSourceForTesting(std::move(source)); }
    ~SeedSequence() { Random::setSeedSourceForTesting(std::move(previous_)); }
    SeedSequence(const SeedSequence&) = delete;
    SeedSequence& operator=(const SeedSequence&) = delete;

private:
    Random::SeedSource previous_;
};

// A seed whose first draw of 0..1 is 1: seeding every generator with it
// holds every passer-by back at set-up, leaving the street empty.
std::uint32_t emptyStreetSeed() {
    for (std::uint32_t seed = 0;; ++seed) {
        std::mt19937 generator(seed);
        if (Random::between(generator, 0, 1) == 1) return seed;
    }
}

// Holds the halves of the screen as the bot asks, the way fingers would:
// a change lets go first; after a shove the game wants a new press.
class Fingers {
public:
    explicit Fingers(cocos2d::testing::Headless& headless) : headless_(headless) {}
    ~Fingers() { hold(Direction::NONE); }
    Fingers(const Fingers&) = delete;
    Fingers& operator=(const Fingers&) = delete;

    void hold(int direction, const GameLayer* layer = nullptr) {
        const bool stalled = layer != nullptr && direction != Direction::NONE && direction == held_ &&
                             layer->controlEnabled && layer->moveState != direction;
        if (direction == held_ && !stalled) return;
        if (held_ != Direction::NONE) headless_.touchEnded(point(held_));
        held_ = direction;
        if (held_ != Direction::NONE) headless_.touchBegan(point(held_));
    }

private:
    static cocos2d::Vec2 point(int direction) { return direction == Direction::RIGHT ? RIGHT_HALF : LEFT_HALF; }

    cocos2d::testing::Headless& headless_;
    int held_ = Direction::NONE;
};

// The goal is a shop's door on the street. Anywhere else (no goal entry,
// a door the data puts off the street or at no number) nobody reaches it,
// and a play would only run out its frames.
bool goalOnStreet(const MapCreator& map) {
    if (!(map.goalX >= 0.0f && map.goalX <= map.stageWidth)) return false;
    for (const ShopBase* shop : map.shops) {
        if (shop->entranceX == map.goalX) return true;
    }
    return false;
}

// Steps through the fade until the play scene runs; null if it never does.
GameScene* waitForPlay(cocos2d::testing::Headless& headless) {
    for (int frame = 0; frame < FADE_BUDGET && runningScene<GameScene>() == nullptr; ++frame) headless.step();
    return runningScene<GameScene>();
}

} // namespace

StageSolver::StageSolver() : headless_(std::make_unique<cocos2d::testing::Headless>(VIEW_SIZE)) {
    headless_->setDrawing(false);
    headless_->runWithScene(cocos2d::Scene::create());
    headless_->step();
}

StageSolver::~StageSolver() = default;

StageSolver::StraightWalk StageSolver::walkStraight(int stage) {
    StraightWalk walk;
    if (stage < RANDOM_STAGE) walk.level = StageItem::create(stage)->paramL;

    const std::uint32_t seed = emptyStreetSeed();
    const SeedSequence seeds([seed] { return seed; });
    auto* play = GameScene::create(stage, UNLIMITED_DRYNESS);
    director().replaceScene(cocos2d::TransitionFade::create(INTO_NEXT_SCREEN_FADE, play, cocos2d::Color3B::WHITE));
    if (waitForPlay(*headless_) == nullptr) return walk;
    play->retain(); // read after the result has replaced it
    const GameLayer* layer = play->gameLayer;
    const MapCreator* map = layer->mapCreator;
    walk.columns = static_cast<int>(map->buildings.size());
    walk.length = map->stageWidth;
    walk.goalX = map->goalX;
    for (const ShopBase* shop : map->shops) {
        if (shop->entranceX != map->goalX) continue;
        walk.goalShop = shop->shopName;
        walk.goalColumn = shop->slotIndex;
        break;
    }

    if (!goalOnStreet(*map)) {
        walk.exposedFrames = -1;
        play->release();
        return walk;
    }
    {
        Fingers fingers(*headless_);
        fingers.hold(Direction::RIGHT);
        // Past the end of the street, walking 10 points a frame; never longer
        // than a bot's play, however long the data makes the street.
        const int budget =
            static_cast<int>(std::min(map->stageWidth / layer->walkSpeed + 100.0f, static_cast<float>(FRAME_BUDGET)));
        while (layer->stageActive && walk.framesWalked < budget) {
            headless_->step();
            ++walk.framesWalked;
        }
    }
    walk.reached = !layer->stageActive;
    headless_->step();
    const int score = resultScore();
    walk.exposedFrames = !walk.reached || score < 0 ? -1 : UNLIMITED_DRYNESS - score;
    walk.exposedPoints = walk.reached ? static_cast<float>(walk.exposedFrames) * layer->walkSpeed : 0.0f;
    play->release();
    return walk;
}

StageSolver::Play StageSolver::playWithBot(int stage, std::uint32_t seed) {
    Play result;
    const SeedSequence seeds(seed);
    SceneFlow::stageSelectToPlay(stage);
    GameScene* play = waitForPlay(*headless_);
    if (play == nullptr) return result;
    play->retain();
    const GameLayer* layer = play->gameLayer;
    if (!goalOnStreet(*layer->mapCreator)) {
        play->release();
        return result; // a miss, not a play of FRAME_BUDGET frames
    }
    {
        SteeringBot bot(*layer);
        Fingers fingers(*headless_);
        while (layer->stageActive && result.frames < FRAME_BUDGET) {
            fingers.hold(bot.decide(), layer);
            headless_->step();
            ++result.frames;
        }
    }
    headless_->step();
    result.finished = !layer->stageActive;
    result.score = std::max(resultScore(), 0);
    play->release();
    return result;
}
