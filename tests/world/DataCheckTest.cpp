/*
 * Tests how stage-data faults are reported with and without a DataCheck. The fixture writes one
 * shop, two select lines and a stage line holding three faults: the non-number "zero", the unknown
 * key X, and goal 1 when only one shop exists. Without a check, only the goal fault is logged.
 * While a DataCheck exists it is the active one: it collects each fault with file, line, column
 * and severity, and the log gets none of them.
 */
#include "world/DataCheck.h"

#include <gtest/gtest.h>

#include "cocos2d/testing/Headless.h"
#include "support/LogCapture.h"
#include "support/ResourceFolder.h"
#include "world/MapCreator.h"

namespace {

// One stage line with a fault the game reports (a goal past the shops) and
// two it plays through (a value that is no number, an unknown key).
class DataCheckTest : public ::testing::Test {
protected:
    DataCheckTest() {
        folder.addImages({"background_0.png", "building_0.png"});
        folder.write("Shop/ShopData.txt", "N,shop,G,400,M,100,700,S,1\n");
        folder.writeImage("board.png", 800, 560, cocos2d::Color3B::WHITE);
        folder.write("Select/Data.txt", "L,1,T,board.png,S,a\nL,1,T,board.png,S,a\n");
        folder.write("Stage/StageData.txt", "B,0,zero<X,1<S,0<G,1<n\n");
    }

    testsupport::ResourceFolder folder;
    cocos2d::testing::Headless harness{cocos2d::Size(960, 540), folder.path()};
};

TEST_F(DataCheckTest, WithoutACheckTheGameLogsWhatItAlwaysLogged) {
    const testsupport::LogCapture log;
    MapCreator::create(0);
    EXPECT_EQ(log.countStartingWith("Stage/StageData.txt"), 1u);
    EXPECT_EQ(log.countEqualTo("Stage/StageData.txt:1: goal 1 names no shop (1 placed so far), the goal stays at 0"),
              1u);
}

TEST_F(DataCheckTest, AListeningCheckHearsEveryFaultWithItsPlaceAndTheLogNone) {
    const testsupport::LogCapture log;
    std::vector<DataCheck::Problem> problems;
    {
        // The block bounds the check's life: active() returns it inside the block and null after
        // it.
        const DataCheck check;
        EXPECT_EQ(DataCheck::active(), &check);
        MapCreator::create(0);
        MapCreator::create(0); // read again: the same problems, kept once
        problems = check.problems();
        // Only ERROR problems count here: two of the three.
        EXPECT_EQ(check.errorCount(), 2);
    }
    EXPECT_EQ(DataCheck::active(), nullptr);
    EXPECT_EQ(log.countStartingWith("Stage/StageData.txt"), 0u);

    std::vector<std::string> seen;
    for (const DataCheck::Problem& p : problems) {
        seen.push_back(p.file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + " " +
                       (p.severity == DataCheck::Severity::ERROR ? "E " : "W ") + p.message);
    }
    // Columns are 1-based positions in the line: in "B,0,zero<X,1<S,0<G,1<n", "zero" starts at 5,
    // X at 10 and the goal value 1 at 20.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Stage/StageData.txt:1:5 E \"zero\" is not a number, it reads as 0",
                        "Stage/StageData.txt:1:10 W unknown key \"X\", the entry is skipped",
                        "Stage/StageData.txt:1:20 E goal 1 names no shop (1 placed so far), the goal stays at 0"}));
}

} // namespace
