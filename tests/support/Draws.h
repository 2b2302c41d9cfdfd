#pragma once
// Foretelling the game's random draws: each operation that draws builds a
// fresh generator from one seed, so the draws of a seed can be replayed, and
// a seed found whose draws make the case a test needs.
#include <cstdint>
#include <functional>
#include <random>

#include "base/Random.h"

namespace testsupport {

// The draws of one operation's generator, in order.
class Draws {
public:
    explicit Draws(std::uint32_t seed) : generator_(seed) {}
    int next(int low, int high) { return Random::between(generator_, low, high); }

private:
    std::mt19937 generator_;
};

// The first seed from `first` on for which `wanted` holds.
inline std::uint32_t findSeed(const std::function<bool(std::uint32_t)>& wanted, std::uint32_t first = 0) {
    for (std::uint32_t seed = first;; ++seed) {
        if (wanted(seed)) return seed;
    }
}

// Frames of 1/60 s until a timer of `hundredths` / 100 s has fired.
inline int framesFor(int hundredths) { return (hundredths * 60 + 99) / 100; }

} // namespace testsupport
