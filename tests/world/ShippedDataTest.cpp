// The data files the game ships with build every stage, building and board
// without a single report.
#include <gtest/gtest.h>

#include "base/GameFacts.h"
#include "cocos2d/FileUtils.h"
#include "cocos2d/testing/Headless.h"
#include "frontend/StageItem.h"
#include "support/LogCapture.h"
#include "world/MapCreator.h"

namespace {

class ShippedDataTest : public ::testing::Test {
protected:
    ShippedDataTest() { cocos2d::FileUtils::getInstance()->setResourceRoot(""); } // the game's own folder

    cocos2d::testing::Headless harness;
};

TEST_F(ShippedDataTest, EveryStageBuildsWithoutReports) {
    // The bound is inclusive, so the random stage is built too, unlike the boards below.
    for (int stage = 0; stage <= RANDOM_STAGE; ++stage) {
        testsupport::LogCapture log;
        MapCreator* map = MapCreator::create(stage);
        // The comparison allows exactly one captured line, "getStageItem". Any report from the
        // data adds a line and fails it.
        EXPECT_EQ(log.lines, std::vector<std::string>{"getStageItem"}) << "stage " << stage;
        EXPECT_FALSE(map->shops.empty()) << "stage " << stage;
        EXPECT_GT(map->goalX, 0) << "stage " << stage;
    }
}

TEST_F(ShippedDataTest, EveryBoardReadsWithoutReports) {
    // The bound is exclusive: the random stage has no board entry.
    for (int index = 0; index < RANDOM_STAGE; ++index) {
        testsupport::LogCapture log;
        StageItem* entry = StageItem::create(index);
        EXPECT_EQ(log.lines, std::vector<std::string>{"getStageItem"}) << "board " << index;
        EXPECT_FALSE(entry->getFileName().empty()) << "board " << index;
        EXPECT_FALSE(entry->comment.empty()) << "board " << index;
    }
}

} // namespace
