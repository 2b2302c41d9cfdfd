#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cocos2d/testing/Headless.h"

// Plays stages headless through the real play scene, stepping real frames
// without drawing them. Owns the engine's harness while it lives: make one
// at a time, with the resource folder already chosen.
class StageSolver {
public:
    // What the data and one straight walk right give for a stage, with no
    // passer-by on the street.
    struct StraightWalk {
        int level = 0;        // the board's L value (0 for the random stage)
        int columns = 0;      // buildings in the row
        float length = 0;     // the street, design points
        std::string goalShop; // its name
        int goalColumn = -1;
        float goalX = 0;
        bool reached = false;    // false: no door at the goal's x, or none within the frame budget
        int framesWalked = 0;    // from the first step to the frame at the door
        int exposedFrames = 0;   // in the rain on the way, the wait at the start included; -1 when not reached
        float exposedPoints = 0; // the same as way walked: frames × walking speed
    };

    struct Play {
        int score = 0;         // the result screen's: dryness left at the door, 0 for a miss
        int frames = 0;        // played after the fade in
        bool finished = false; // false: gave up after the frame budget (a miss)
    };

    // Frames of play a bot run may take before it counts as a miss (2 minutes).
    static constexpr int FRAME_BUDGET = 7200;

    StageSolver();
    ~StageSolver();
    StageSolver(const StageSolver&) = delete;
    StageSolver& operator=(const StageSolver&) = delete;

    // Not walked (reached false) when the goal is no shop's door on the street.
    StraightWalk walkStraight(int stage);
    // The steering bot plays `stage` from the stage select's fade on, every
    // random draw of the play following from `seed`. A goal that is no
    // shop's door on the street is a miss at once; any other play ends
    // within FRAME_BUDGET.
    Play playWithBot(int stage, std::uint32_t seed);

private:
    std::unique_ptr<cocos2d::testing::Headless> headless_;
};
