#pragma once
#include <string>
#include <vector>

#include "world/DataCheck.h"

// Reads every line the game can ask for — stages 0 to 30 of the stage
// layouts, every line of the shop data, boards 0 to 29 of the stage list —
// through the game's own readers with a DataCheck listening, so that a fault
// is found exactly where and as the game meets it. Then builds each screen
// once (title, stage select, play, result) and takes the engine's reports
// of the pictures, sounds and fonts the game itself names that are missing
// or do not decode; those point at the file itself, line 1, column 1.
// Needs a running engine (the headless harness) with the resource folder to
// check.
class StageCheck {
public:
    // The problems in file order (file, line, column), each once.
    static std::vector<DataCheck::Problem> run();
    // "FILE:LINE:COLUMN: error: …" (or warning), as compilers write them.
    static std::string format(const DataCheck::Problem& problem);
};
