#pragma once
// Takes the place of the system's random source while it lives, so that the
// game's draws repeat: every generator the game builds is seeded with `seed`.
// Counting, `seed` then goes up by one, so each operation draws from a
// generator of its own; `seedsTaken` counts the generators built.
#include <cstdint>
#include <utility>

#include "base/Random.h"

namespace testsupport {

class SeedControl {
public:
    enum class Then { Keep, Count };

    explicit SeedControl(std::uint32_t first = 1, Then then = Then::Keep)
        : seed(first),
          previous_(Random::setSeedSourceForTesting([this, then] {
              ++seedsTaken;
              return then == Then::Count ? seed++ : seed;
          })) {}
    ~SeedControl() { Random::setSeedSourceForTesting(std::move(previous_)); }
    SeedControl(const SeedControl&) = delete;
    SeedControl& operator=(const SeedControl&) = delete;

    std::uint32_t seed; // the next generator's seed
    int seedsTaken = 0;

private:
    Random::SeedSource previous_;
};

} // namespace testsupport
