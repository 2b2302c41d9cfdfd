#pragma once
#include <vector>

class GameLayer;

// Steers the player of one play the way a patient player would, deciding
// every frame which half of the screen to hold (a Direction code: NONE lets
// go). It only looks at the play layer, never changes it:
//   - walks straight for the door once the rain left on the way fits in the
//     dryness left;
//   - rides behind a passer-by heading right, holding and letting go so
//     that it stays under the umbrella on the side the person does not face;
//   - waits under eaves for such a passer-by, hops short exposed stretches,
//     and hops longer ones the longer it has waited;
//   - caught in the rain, makes for the nearest shelter, eaves or umbrella;
//   - steps out of the face of a passer-by whose patience runs low.
class SteeringBot {
public:
    // `layer` is the play just set up (weak: owned by its scene); reads its
    // street once.
    explicit SteeringBot(const GameLayer& layer);

    int decide();

private:
    struct Mover {
        float left, right; // box, design points
        float x;
        float velocity; // design points per frame, signed
        int facing;     // Direction code
        int index;      // into the layer's people
    };

    std::vector<Mover> people() const;
    bool underEaves(float x) const;
    // Exposed frames walking right from `x` to the goal, eaves only; counted
    // up to just past `limit`.
    int exposureToGoal(float x, int limit) const;
    // Exposed frames from `x` to the next eaves (or the goal) ahead; counted
    // up to just past `limit`.
    int gapAhead(float x, int limit) const;
    // Frames until the player, moving at `velocity`, is under shelter; a
    // large number when not within the horizon.
    int framesToShelter(float velocity, const std::vector<Mover>& movers) const;
    bool overlaps(float playerOffset, const Mover& mover, float moverOffset) const;

    int ride(const Mover& rider) const;
    int waitOrHop(const std::vector<Mover>& movers);
    int seekShelter(const std::vector<Mover>& movers) const;
    // A passer-by heading right just ahead that the player can catch within
    // a few exposed frames, or null.
    const Mover* catchable(const std::vector<Mover>& movers) const;

    const GameLayer& layer_;
    float halfWidth_ = 0; // of the player's box
    float boxBottom_ = 0; // of the player's box
    float boxTop_ = 0;
    int waited_ = 0;       // frames spent waiting under shelter since the last hop or ride
    bool hopping_ = false; // crossing an exposed stretch on purpose: no turning back
};
