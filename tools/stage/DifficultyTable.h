#pragma once
#include <string>
#include <vector>

#include "tools/stage/StageSolver.h"

// What `solve` found for every stage, as text: a plain table or the Markdown
// difficulty table of resources/DIFFICULTY.md and the README.
class DifficultyTable {
public:
    struct Row {
        int stage = 0;
        StageSolver::StraightWalk walk;
        std::vector<int> scores; // one per seed, 0 for a miss
    };

    static std::string plain(const std::vector<Row>& rows);
    static std::string markdown(const std::vector<Row>& rows);

    static int best(const Row& row);
    // Of every seed's score, misses as 0; the lower middle of an even count.
    static int median(const Row& row);
    static int clears(const Row& row);
    // "walk straight", "tight" or "needs umbrellas"; "goal not reached" for
    // a walk that never got there (exposed frames -1).
    static const char* verdict(int exposedFrames);
};
