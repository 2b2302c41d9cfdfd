// `puddlestep-stage solve` on the shipped stages: a play follows from its
// seed, the straight walks give the exposure the difficulty table shows,
// and the shipped table is exactly what `solve --markdown` prints — so every
// stage is cleared by the bot for at least one seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/GameFacts.h"
#include "cocos2d.h"
#include "support/LogCapture.h"
#include "support/Paths.h"
#include "support/TextFile.h"
#include "tools/stage/StageSolver.h"
#include "tools/stage/StageTool.h"

using testsupport::cut;
using testsupport::readFile;

namespace {

const std::string RESOURCES = testsupport::shippedResources().string();

// The table's rows: cells between the bars, by stage.
std::vector<std::vector<std::string>> tableRows(const std::string& markdown) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : cut(markdown, '\n')) {
        const auto cells = cut(line, '|');
        if (cells.size() < 12 || cells[1].find_first_of("0123456789") != 1) continue;
        rows.push_back(cells);
    }
    return rows;
}

// Column 9 holds the exposed frames of the straight walk; 12 the bot's clears as "n/seeds".
const std::size_t EXPOSED_FRAMES = 9;
const std::size_t BOT_CLEARS = 12;

class StageSolverTest : public ::testing::Test {
protected:
    void SetUp() override { cocos2d::FileUtils::getInstance()->setResourceRoot(RESOURCES); }

    testsupport::LogCapture log; // the game's own lines, kept out of the output
};

TEST_F(StageSolverTest, APlayFollowsFromItsSeed) {
    StageSolver solver;
    const StageSolver::Play first = solver.playWithBot(18, 7);
    const StageSolver::Play again = solver.playWithBot(18, 7);
    const StageSolver::Play other = solver.playWithBot(18, 8);
    EXPECT_TRUE(first.finished);
    EXPECT_EQ(again.score, first.score);
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_NE(other.frames, first.frames) << "another seed, another street";
}

TEST_F(StageSolverTest, StraightWalksGiveTheTablesExposure) {
    const auto rows = tableRows(readFile(RESOURCES + "/DIFFICULTY.md"));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(STAGE_COUNT));
    StageSolver solver;
    for (int stage = 0; stage < STAGE_COUNT; ++stage) {
        const StageSolver::StraightWalk walk = solver.walkStraight(stage);
        EXPECT_EQ(walk.exposedFrames, std::atoi(rows[static_cast<std::size_t>(stage)][EXPOSED_FRAMES].c_str()))
            << "stage " << stage;
    }
}

// The long one: every stage, 20 seeds, one stage per case so that CTest
// spreads them over the cores. The table's rows stand alone (no totals), so
// the shipped table is what `solve --markdown` prints for all stages exactly
// when it holds its two heading lines and each stage's row, in order, and
// each stage alone prints the heading and its row.
class ShippedTableRow : public StageSolverTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedTableRow, IsWhatSolvePrintsAndTheBotClearsTheStage) {
    const int stage = GetParam();
    const std::vector<std::string> shipped = cut(readFile(RESOURCES + "/DIFFICULTY.md"), '\n');
    ASSERT_EQ(shipped.size(), static_cast<std::size_t>(2 + STAGE_COUNT)) << "two heading lines and a row per stage";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(StageTool::run({"solve", std::to_string(stage), "--markdown", "--resources", RESOURCES}, out, err), 0)
        << err.str();
    EXPECT_EQ(out.str(), shipped[0] + "\n" + shipped[1] + "\n" + shipped[2 + static_cast<std::size_t>(stage)] + "\n");
    const auto rows = tableRows(out.str());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_GE(std::atoi(rows[0][BOT_CLEARS].c_str()), 1) << "no seed clears stage " << stage;
}

INSTANTIATE_TEST_SUITE_P(EveryStage, ShippedTableRow, ::testing::Range(0, STAGE_COUNT));

TEST(DifficultyTable, ReadmeShowsTheShippedTable) {
    const std::string readme = readFile((testsupport::testsFolder().parent_path() / "README.md").string());
    EXPECT_NE(readme.find(readFile(RESOURCES + "/DIFFICULTY.md")), std::string::npos)
        << "run tools/stage/update_difficulty.sh";
}

} // namespace
