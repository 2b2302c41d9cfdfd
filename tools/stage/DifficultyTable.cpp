/*
 * Turns per-stage rows into text tables. Each row holds a straight-walk result and one bot score
 * per seed. best, median and clears summarize the scores, and verdict ranks exposed frames against
 * EASY_EXPOSURE and STARTING_DRYNESS. plain and markdown print each row under a fixed header
 * through the printf-style formatted helper.
 */
#include "tools/stage/DifficultyTable.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "base/GameFacts.h"
#include "frontend/StageItem.h"

namespace {

// Straight walks with less rain than this leave room for mistakes.
const int EASY_EXPOSURE = 120; // frames

// The attribute lets GCC and Clang check each call's arguments against its format string.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string formatted(const char* format, ...) {
    // vsnprintf cuts longer output to 511 bytes and still ends it with a null.
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

std::string stageName(int stage) {
    return stage == RANDOM_STAGE ? std::to_string(stage) + " (random)" : std::to_string(stage);
}

// A best or median of 0 means no seed cleared, shown as "-".
std::string dash(int value) { return value > 0 ? std::to_string(value) : "-"; }

std::string drynessLeft(int exposed) {
    const int left = STARTING_DRYNESS - exposed;
    // Both a walk that never arrived (-1) and one whose exposure used up all dryness (left <= 0)
    // show "miss".
    return exposed >= 0 && left > 0 ? std::to_string(left) : "miss";
}

// A walk that never reached the goal has no exposure to show.
std::string exposure(int exposed) { return exposed >= 0 ? std::to_string(exposed) : "-"; }

} // namespace

int DifficultyTable::best(const Row& row) {
    // Rows with no seeds report 0, like a miss.
    return row.scores.empty() ? 0 : *std::max_element(row.scores.begin(), row.scores.end());
}

int DifficultyTable::median(const Row& row) {
    if (row.scores.empty()) return 0;
    std::vector<int> sorted = row.scores;
    std::sort(sorted.begin(), sorted.end());
    // The copy leaves the row's seed order intact. For sorted {0,3,5,9}, index (4-1)/2 = 1 gives
    // 3. Five scores give index 2.
    return sorted[(sorted.size() - 1) / 2];
}

int DifficultyTable::clears(const Row& row) {
    // Misses are stored as 0, so only positive scores count as clears.
    return static_cast<int>(std::count_if(row.scores.begin(), row.scores.end(), [](int s) { return s > 0; }));
}

const char* DifficultyTable::verdict(int exposedFrames) {
    // A negative value is checked first, so -1 is never taken as an easy walk.
    if (exposedFrames < 0) return "goal not reached";
    if (exposedFrames < EASY_EXPOSURE) return "walk straight";
    if (exposedFrames < STARTING_DRYNESS) return "tight";
    return "needs umbrellas";
}

std::string DifficultyTable::plain(const std::vector<Row>& rows) {
    std::string text = "stage  exposed  straight          clears  best  median\n";
    for (const Row& row : rows) {
        // The plain table prints the bare stage number. %zu matches the size_t seed count.
        text += formatted("%-6s %7s  %-16s %3d/%-3zu %5d %7d\n", std::to_string(row.stage).c_str(),
                          exposure(row.walk.exposedFrames).c_str(), verdict(row.walk.exposedFrames), clears(row),
                          row.scores.size(), best(row), median(row));
    }
    return text;
}

std::string DifficultyTable::markdown(const std::vector<Row>& rows) {
    std::string text =
        "| Stage | Level | Columns | Length (points) | Goal shop | Goal x | Frames walked | Exposed (points) "
        "| Exposed frames | Dryness left | Straight walk | Bot clears | Bot best | Bot median |\n"
        "|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|---|---:|---:|---:|\n";
    for (const Row& row : rows) {
        const StageSolver::StraightWalk& walk = row.walk;
        // %g drops trailing zeros, so 400.0 prints as "400". Level, best and median go through
        // dash, so 0 shows as "-".
        text += formatted("| %s | %s | %d | %g | %s (column %d) | %g | %d | %g | %s | %s | %s | %d/%zu | %s | %s |\n",
                          stageName(row.stage).c_str(), dash(walk.level).c_str(), walk.columns,
                          static_cast<double>(walk.length), walk.goalShop.c_str(), walk.goalColumn,
                          static_cast<double>(walk.goalX), walk.framesWalked, static_cast<double>(walk.exposedPoints),
                          exposure(walk.exposedFrames).c_str(), drynessLeft(walk.exposedFrames).c_str(),
                          verdict(walk.exposedFrames), clears(row), row.scores.size(), dash(best(row)).c_str(),
                          dash(median(row)).c_str());
    }
    return text;
}
