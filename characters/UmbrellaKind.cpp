/*
 * Maps a kind to its image and patience range; each draw uses the caller's generator, so callers
 * set the order of draws.
 */
#include "characters/UmbrellaKind.h"

#include "base/Random.h"

namespace {

const char* const MOB_IMAGE = "GameScene/umbrellaMob.png";
const char* const MAN_IMAGE = "GameScene/umbrellaman_0.png";

} // namespace

int UmbrellaKind::draw(std::mt19937& generator) { return Random::between(generator, MOB, MAN); }

const char* UmbrellaKind::image(int kind) {
    if (kind == MOB) return MOB_IMAGE;
    if (kind == MAN) return MAN_IMAGE;
    return nullptr;
}

// Any kind other than MOB, including a value that is neither kind, draws from MAN's range
// 240..420.
int UmbrellaKind::drawPatience(int kind, std::mt19937& generator) {
    if (kind == MOB) return Random::between(generator, 180, 360);
    return Random::between(generator, 240, 420);
}
