// The whole cycle of screens with one shipped file taken away: the game
// names the file once and plays on, title to title.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "base/GameFacts.h"
#include "support/FullCycle.h"
#include "support/GameQueries.h"
#include "support/LogCapture.h"
#include "support/Paths.h"
#include "support/ResourceFolder.h"
#include "support/SeedControl.h"

namespace {

namespace fs = std::filesystem;

using testsupport::shippedResources;

// Fills `folder` with links to the shipped files, all but `missing`; every
// folder is there, even one left empty.
void linkAllBut(const testsupport::ResourceFolder& folder, const std::string& missing) {
    const fs::path shipped = shippedResources();
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shipped)) {
        const fs::path relative = fs::relative(entry.path(), shipped);
        if (entry.is_directory()) {
            fs::create_directories(folder.file(relative.string()));
        } else if (relative != fs::path(missing)) {
            folder.linkIn(entry.path().string(), relative.string());
        }
    }
}

struct MissingFile {
    const char* kind;
    const char* path; // relative to the resource folder
};

// One file of each kind that the cycle title → stage 0 → result → title
// loads: stage 0 and the title's stage 1 both use the building, background
// and floor chosen here.
const MissingFile MISSING_FILES[] = {
    {"stage layouts", "Stage/StageData.txt"},
    {"shop data", "Shop/ShopData.txt"},
    {"stage list", "Select/Data.txt"},
    {"building", "building_9.png"},
    {"background", "background_0.png"},
    {"floor", "floor_0.png"},
    {"player standing", "GameScene/arukuRight2.png"},
    {"player walking", "GameScene/arukuRight1.png"},
    {"passer-by", "GameScene/umbrellaMob.png"},
    {"board", "Select/board_00.png"},
    {"random board", "random.png"},
    {"marker", "umbrella_0.png"},
    {"mask", "stageMask.png"},
    {"gauge", "GameScene/HPwaku.png"},
    {"logo", "title.png"},
    {"rain", "rain.png"},
    {"font", FONT_FILE},
    {"music", "Music/title.mp3"},
    {"play music", "Music/gameScene.mp3"},
    {"effect", "Music/button.mp3"},
};

void PrintTo(const MissingFile& missing, std::ostream* out) { *out << missing.path; }

class MissingResourceTest : public ::testing::TestWithParam<MissingFile> {
protected:
    testsupport::SeedControl seeds{1, testsupport::SeedControl::Then::Count};
};

TEST_P(MissingResourceTest, NamesTheFileOnceAndPlaysTheWholeCycle) {
    const MissingFile missing = GetParam();
    ASSERT_TRUE(fs::exists(shippedResources() / missing.path)) << "not shipped: " << missing.path;
    const testsupport::ResourceFolder resources; // fresh: the game names a missing file once per folder
    linkAllBut(resources, missing.path);
    testsupport::LogCapture log;
    {
        cocos2d::testing::Headless headless(cocos2d::Size(192, 108), resources.path());
        headless.runWithScene(TitleScene::create());
        testsupport::FullCycle game(headless);
        EXPECT_TRUE(game.runOnce(0, testsupport::PlayStyle{})) << game.failure;
        EXPECT_EQ(game.stage, 0);
        game.step(10);
        EXPECT_NE(testsupport::running<TitleScene>(), nullptr);
    }

    std::vector<std::string> naming;
    for (const std::string& line : log.lines) {
        if (line.find(missing.path) != std::string::npos) naming.push_back(line);
    }
    std::string shown;
    for (const std::string& line : naming) shown += "\n  " + line;
    EXPECT_EQ(naming.size(), 1u) << missing.kind << ":" << shown;
}

INSTANTIATE_TEST_SUITE_P(EachKind, MissingResourceTest, ::testing::ValuesIn(MISSING_FILES),
                         [](const ::testing::TestParamInfo<MissingFile>& info) {
                             std::string name;
                             for (const char* c = info.param.kind; *c != '\0'; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

} // namespace
