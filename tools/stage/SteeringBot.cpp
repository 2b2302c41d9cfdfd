#include "tools/stage/SteeringBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Direction.h"
#include "characters/Player.h"
#include "characters/Umbrella.h"
#include "characters/UmbrellaCreator.h"
#include "gameplay/GameLayer.h"
#include "world/MapCreator.h"
#include "world/ShopBase.h"

namespace {

const int FAR = 1000000;              // frames: no shelter within reach
const int HORIZON = 90;               // frames looked ahead for shelter
const int SAFETY = 3;                 // frames of dryness kept back on the final walk
const int SMALL_GAP = 6;              // exposed frames always worth a hop
const int PATIENCE_STEP = 25;         // frames of waiting that allow one more exposed frame per hop
const int CATCH_LIMIT = 10;           // exposed frames worth spending to catch a passer-by
const float IRRITATION_SHARE = 0.45f; // of a passer-by's patience: step out of its face above it

} // namespace

SteeringBot::SteeringBot(const GameLayer& layer) : layer_(layer) {
    const cocos2d::Rect box = layer.player->getBoundingBox();
    halfWidth_ = box.size.width / 2.0f;
    boxBottom_ = box.getMinY();
    boxTop_ = box.getMaxY();
}

std::vector<SteeringBot::Mover> SteeringBot::people() const {
    std::vector<Mover> movers;
    const auto& umbrellas = layer_.umbrellaCreator->umbrellas;
    for (std::size_t i = 0; i < umbrellas.size() && i < layer_.irritation.size(); ++i) {
        const Umbrella* person = umbrellas[i];
        const cocos2d::Rect box = person->getBoundingBox();
        // Never placed: no image, no part in the stage.
        if (box.size.width <= 0.0f) continue;
        if (box.getMaxY() < boxBottom_ || box.getMinY() > boxTop_) continue;
        float velocity = 0.0f;
        if (person->isActive && person->moveDirection == Direction::RIGHT) velocity = person->speed;
        if (person->isActive && person->moveDirection == Direction::LEFT) velocity = -person->speed;
        movers.push_back(
            {box.getMinX(), box.getMaxX(), person->getPositionX(), velocity, person->direction, static_cast<int>(i)});
    }
    return movers;
}

bool SteeringBot::underEaves(float x) const {
    for (const ShopBase* building : layer_.mapCreator->buildings) {
        if (x > building->shelterLeftX && x < building->shelterRightX) return true;
    }
    return false;
}

// Both walks stop counting once the count decides nothing more: past the
// street every step is in the rain, so a goal the data puts far beyond it
// (even where adding a step no longer moves a float) costs no more than the
// street itself.
int SteeringBot::exposureToGoal(float x, int limit) const {
    const float goal = layer_.mapCreator->goalX;
    const float step = layer_.walkSpeed;
    int exposed = 0;
    for (float at = x; at - halfWidth_ <= goal && exposed <= limit; at += step) {
        if (at + halfWidth_ >= goal && at - halfWidth_ <= goal) break;
        if (at > x && !underEaves(at)) ++exposed;
    }
    return exposed;
}

int SteeringBot::gapAhead(float x, int limit) const {
    const float goal = layer_.mapCreator->goalX;
    int exposed = 0;
    for (float at = x + layer_.walkSpeed; at - halfWidth_ <= goal && exposed <= limit; at += layer_.walkSpeed) {
        if (at + halfWidth_ >= goal) break;
        if (underEaves(at)) break;
        ++exposed;
    }
    return exposed;
}

bool SteeringBot::overlaps(float playerOffset, const Mover& mover, float moverOffset) const {
    const float x = layer_.player->getPositionX() + playerOffset;
    return x + halfWidth_ > mover.left + moverOffset && x - halfWidth_ < mover.right + moverOffset;
}

int SteeringBot::framesToShelter(float velocity, const std::vector<Mover>& movers) const {
    const float x = layer_.player->getPositionX();
    for (int t = 1; t <= HORIZON; ++t) {
        const float offset = velocity * static_cast<float>(t);
        if (underEaves(x + offset)) return t;
        for (const Mover& mover : movers) {
            if (overlaps(offset, mover, mover.velocity * static_cast<float>(t))) return t;
        }
    }
    return FAR;
}

const SteeringBot::Mover* SteeringBot::catchable(const std::vector<Mover>& movers) const {
    const float x = layer_.player->getPositionX();
    const Mover* best = nullptr;
    int bestFrames = CATCH_LIMIT + 1;
    for (const Mover& mover : movers) {
        if (mover.facing != Direction::RIGHT || mover.x <= x || mover.velocity >= layer_.walkSpeed) continue;
        const float gap = mover.left - (x + halfWidth_);
        const int frames = gap <= 0.0f ? 0 : static_cast<int>(std::ceil(gap / (layer_.walkSpeed - mover.velocity)));
        if (frames < bestFrames) {
            best = &mover;
            bestFrames = frames;
        }
    }
    return best;
}

int SteeringBot::ride(const Mover& rider) const {
    const float x = layer_.player->getPositionX();
    const float step = layer_.walkSpeed;
    if (x >= rider.x) {
        // In front of it: let it come past, or, while it stands, step round behind.
        if (rider.velocity > 0.0f) return Direction::NONE;
        return overlaps(-step, rider, 0.0f) ? Direction::LEFT : Direction::NONE;
    }
    if (x + step < rider.x + rider.velocity && overlaps(step, rider, rider.velocity)) return Direction::RIGHT;
    if (overlaps(0.0f, rider, rider.velocity)) return Direction::NONE;
    return Direction::RIGHT;
}

int SteeringBot::waitOrHop(const std::vector<Mover>& movers) {
    const float x = layer_.player->getPositionX();
    const int allowance = SMALL_GAP + waited_ / PATIENCE_STEP;
    const int gap = gapAhead(x, std::max(allowance, layer_.hp));
    if (gap <= allowance && gap + SAFETY < layer_.hp) {
        waited_ = 0;
        hopping_ = gap > 0;
        return Direction::RIGHT;
    }
    if (const Mover* mover = catchable(movers); mover != nullptr && CATCH_LIMIT + SAFETY < layer_.hp) {
        waited_ = 0;
        return Direction::RIGHT;
    }
    ++waited_;
    return Direction::NONE;
}

int SteeringBot::seekShelter(const std::vector<Mover>& movers) const {
    const float step = layer_.walkSpeed;
    const int right = framesToShelter(step, movers);
    const int still = framesToShelter(0.0f, movers);
    const int left = framesToShelter(-step, movers);
    if (right <= still && right <= left) return Direction::RIGHT;
    if (still <= left) return Direction::NONE;
    return Direction::LEFT;
}

int SteeringBot::decide() {
    const float x = layer_.player->getPositionX();
    if (exposureToGoal(x, layer_.hp) + SAFETY <= layer_.hp) return Direction::RIGHT;

    const std::vector<Mover> movers = people();

    // Out of the face of a passer-by about to lose patience: round to its back.
    for (const Mover& mover : movers) {
        if (!overlaps(0.0f, mover, 0.0f)) continue;
        const auto limit = static_cast<float>(
            layer_.umbrellaCreator->umbrellas[static_cast<std::size_t>(mover.index)]->irritationLimit);
        if (static_cast<float>(layer_.irritation[static_cast<std::size_t>(mover.index)]) < IRRITATION_SHARE * limit)
            continue;
        if (mover.facing == Direction::RIGHT && x > mover.x) return Direction::LEFT;
        if (mover.facing == Direction::LEFT && x < mover.x) return Direction::RIGHT;
    }

    // The passer-by heading right that the player is under, furthest ahead.
    const Mover* rider = nullptr;
    for (const Mover& mover : movers) {
        if (mover.facing != Direction::RIGHT || !overlaps(0.0f, mover, 0.0f)) continue;
        if (rider == nullptr || mover.x > rider->x) rider = &mover;
    }
    if (rider != nullptr) {
        waited_ = 0;
        return ride(*rider);
    }

    if (underEaves(x)) hopping_ = false;
    if (hopping_) return Direction::RIGHT;
    bool sheltered = underEaves(x);
    for (const Mover& mover : movers) sheltered = sheltered || overlaps(0.0f, mover, 0.0f);
    if (sheltered) return waitOrHop(movers);
    if (catchable(movers) != nullptr) return Direction::RIGHT;
    return seekShelter(movers);
}
