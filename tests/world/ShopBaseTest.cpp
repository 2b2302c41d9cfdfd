/*
 * Tests ShopBase::create(buildingId, slotIndex). It reads line buildingId of Shop/ShopData.txt
 * from a temporary resource folder as comma-separated key and value tokens: N sets shopName, G
 * sets entranceX, M sets the two shelter edges and S sets isShop. It also shows building_<id>.png.
 * Each test writes the data file before calling create. The parameterized suites cover well-formed
 * and oddly formed lines, which must log nothing, and faulty ones, which must log one located
 * report and keep what was read.
 */
#include "world/ShopBase.h"

#include <gtest/gtest.h>

#include "cocos2d/testing/Headless.h"
#include "support/LogCapture.h"
#include "support/ResourceFolder.h"

namespace {

class ShopBaseTest : public ::testing::Test {
protected:
    // Only buildings 0 and 1 get an image, so building 2 is left without one.
    ShopBaseTest() { folder.addImages({"building_0.png", "building_1.png"}); }

    // Building 1 reads line 1; line 0 is there to prove the index is used.
    ShopBase* buildingFromLine(const std::string& line) {
        folder.write("Shop/ShopData.txt", "N,other,G,999,M,1,2,S,1\n" + line + "\n");
        return ShopBase::create(1, 4);
    }

    testsupport::ResourceFolder folder;
    // The folder is declared first, so it exists before the harness is rooted at its path, because
    // members are built in declaration order.
    cocos2d::testing::Headless harness{cocos2d::Size(960, 540), folder.path()};
};

TEST_F(ShopBaseTest, KeepsNumberAndSlotAndShowsItsImage) {
    ShopBase* building = buildingFromLine("N,bakery,G,400,M,150,650,S,1");
    EXPECT_EQ(building->buildingId, 1);
    EXPECT_EQ(building->slotIndex, 4);
    EXPECT_EQ(building->getFileName(), "building_1.png");
}

TEST_F(ShopBaseTest, MissingImageLeavesAnEmptySpriteWithItsShopData) {
    // Building 2 reads the third line, and no building_2.png was written.
    folder.write("Shop/ShopData.txt", "G,0\nG,0\nN,corner,G,40,S,1\n");
    ShopBase* building = ShopBase::create(2, 0);
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->getFileName(), "");
    EXPECT_EQ(building->shopName, "corner");
    EXPECT_EQ(building->isShop, 1);
}

struct ShopLine {
    std::string line;
    std::string shopName;
    float entranceX;
    int isShop;
    float shelterLeftX;
    float shelterRightX;
};

// A failing case is printed as its data line, not as a dump of the struct.
void PrintTo(const ShopLine& c, std::ostream* out) { *out << ::testing::PrintToString(c.line); }

class ShopDataTest : public ShopBaseTest, public ::testing::WithParamInterface<ShopLine> {};

TEST_P(ShopDataTest, ReadsKeysAndValues) {
    const ShopLine& expected = GetParam();
    testsupport::LogCapture log;
    ShopBase* building = buildingFromLine(expected.line);
    EXPECT_EQ(building->shopName, expected.shopName);
    EXPECT_FLOAT_EQ(building->entranceX, expected.entranceX);
    EXPECT_EQ(building->isShop, expected.isShop);
    EXPECT_FLOAT_EQ(building->shelterLeftX, expected.shelterLeftX);
    EXPECT_FLOAT_EQ(building->shelterRightX, expected.shelterRightX);
    // The streamed front() is evaluated only when the expectation fails, that is, when lines is
    // not empty.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// Trace of "G, -2.5e2px": G takes " -2.5e2px", and atof skips the blank and stops at "px", giving
// -250. In "X,5,G,300", X and 5 match no key and are skipped, then G reads 300.
INSTANTIATE_TEST_SUITE_P(
    Lines, ShopDataTest,
    ::testing::Values(ShopLine{"N,bakery,G,400,M,150,650,S,1", "bakery", 400, 1, 150, 650},
                      ShopLine{"G,0,M,0,0,S,0", "", 0, 0, 0, 0},
                      ShopLine{"", "", 0, 0, 0, 0},    // empty line: all stay unset
                      ShopLine{"S,2", "", 0, 0, 0, 0}, // only the number 1 makes a shop
                      ShopLine{"S,01", "", 0, 1, 0, 0}, ShopLine{"S, 1", "", 0, 1, 0, 0}, // atoi skips the blank
                      ShopLine{"G,100", "", 100, 0, 0, 0},                                // no S: no shop
                      ShopLine{"X,5,G,300", "", 300, 0, 0, 0},                            // X and 5 skipped one by one
                      ShopLine{",G,7", "", 7, 0, 0, 0},                                   // an empty token is skipped
                      ShopLine{"g,5,n,x", "", 0, 0, 0, 0},                                // keys are case-sensitive
                      ShopLine{"G,12.5", "", 12.5f, 0, 0, 0}, ShopLine{"G,abc", "", 0, 0, 0, 0},
                      ShopLine{"G, -2.5e2px", "", -250, 0, 0, 0},        // atof reads the longest number prefix
                      ShopLine{"N,a,b", "a", 0, 0, 0, 0},                // a name ends at the comma
                      ShopLine{"G,100,G,200", "", 200, 0, 0, 0},         // a repeated key overwrites
                      ShopLine{"Name,x,Gate,5,Shop,1", "x", 5, 1, 0, 0}, // only the first character counts
                      ShopLine{"G,5,M,1,2\r", "", 5, 0, 1, 2},           // CR ends a number harmlessly
                      ShopLine{"S,1,N,shop\r", "shop\r", 0, 1, 0, 0},    // but stays in a name
                      ShopLine{"M,-10,900.5,N,wide", "wide", 0, 0, -10, 900.5f}));

// Each create keeps its own copy of the data. After first is moved to 1200, second still reads
// 400.
TEST_F(ShopBaseTest, SameNumberTwiceGivesIndependentBuildings) {
    folder.write("Shop/ShopData.txt", "G,0\nN,bakery,G,400,M,150,650,S,1\n");
    ShopBase* first = ShopBase::create(1, 0);
    ShopBase* second = ShopBase::create(1, 1);
    first->entranceX += 800;
    EXPECT_FLOAT_EQ(second->entranceX, 400);
    EXPECT_EQ(second->shopName, "bakery");
}

// Faulty shop data: one log line naming the file, the line and the fault;
// the building keeps what could be read.
struct FaultyShopData {
    std::string file;
    // The zero-based line to read. The reported line is one higher: building 1 is reported at
    // ":2".
    int buildingId;
    // The exact single line expected: file, one-based line, then the fault.
    std::string logLine;
    float entranceX;
    float shelterLeftX;
    float shelterRightX;
    std::string shopName;
};

void PrintTo(const FaultyShopData& c, std::ostream* out) { *out << ::testing::PrintToString(c.file); }

class FaultyShopDataTest : public ShopBaseTest, public ::testing::WithParamInterface<FaultyShopData> {};

// isShop must stay 0 in every case. In the last case, the earlier S,1 does not survive the
// trailing S with no value.
TEST_P(FaultyShopDataTest, ReportsOnceAndKeepsWhatWasRead) {
    const FaultyShopData& fault = GetParam();
    folder.write("Shop/ShopData.txt", fault.file);
    testsupport::LogCapture log;
    ShopBase* building = ShopBase::create(fault.buildingId, 0);
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(log.lines, std::vector<std::string>{fault.logLine});
    EXPECT_FLOAT_EQ(building->entranceX, fault.entranceX);
    EXPECT_FLOAT_EQ(building->shelterLeftX, fault.shelterLeftX);
    EXPECT_FLOAT_EQ(building->shelterRightX, fault.shelterRightX);
    EXPECT_EQ(building->shopName, fault.shopName);
    EXPECT_EQ(building->isShop, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyShopDataTest,
    ::testing::Values(FaultyShopData{"G,1\n", 1, "Shop/ShopData.txt:2: no such line, the file has 1", 0, 0, 0, ""},
                      FaultyShopData{"", 0, "Shop/ShopData.txt:1: no such line, the file has 0", 0, 0, 0, ""},
                      FaultyShopData{"G,0\nN,x,G", 1, "Shop/ShopData.txt:2: \"G\" needs a value", 0, 0, 0, "x"},
                      FaultyShopData{"G,0\nG,5,M,150", 1, "Shop/ShopData.txt:2: \"M\" needs two values", 5, 150, 0, ""},
                      FaultyShopData{"G,0\nG,5,M", 1, "Shop/ShopData.txt:2: \"M\" needs two values", 5, 0, 0, ""},
                      FaultyShopData{"G,0\nG,5,N\n", 1, "Shop/ShopData.txt:2: \"N\" needs a value", 5, 0, 0, ""},
                      FaultyShopData{"G,0\nG,5,S,1,S,", 1, "Shop/ShopData.txt:2: \"S\" needs a value", 5, 0, 0, ""}));

TEST_F(ShopBaseTest, MissingShopDataFileIsNamedOnceForAllBuildings) {
    testsupport::LogCapture log;
    ShopBase::create(1, 0);
    ShopBase::create(0, 1);
    ShopBase::create(1, 2);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Shop/ShopData.txt:1: the file is missing"});
}

TEST_F(ShopBaseTest, MissingShopDataFileIsReportedOnce) {
    testsupport::LogCapture log;
    ShopBase* building = ShopBase::create(1, 0);
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Shop/ShopData.txt:1: the file is missing"});
    // Without data, the image is still loaded and the building is no shop.
    EXPECT_EQ(building->getFileName(), "building_1.png");
    EXPECT_EQ(building->isShop, 0);
}

} // namespace
