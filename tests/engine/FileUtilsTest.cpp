#include <gtest/gtest.h>

#include <filesystem>

#include "cocos2d.h"
#include "support/LogCapture.h"
#include "support/Paths.h"
#include "support/ResourceFolder.h"

using namespace cocos2d;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void TearDown() override { files().setResourceRoot(""); }
    FileUtils& files() { return *FileUtils::getInstance(); }
    std::string fixtures() const { return testsupport::fixtures("engine") + "/text"; }
};

} // namespace

TEST_F(FileUtilsTest, ReadsWholeFilesByteForByteFromTheResourceRoot) {
    files().setResourceRoot(fixtures());
    EXPECT_EQ(files().getResourceRoot(), fixtures());
    EXPECT_EQ(files().getStringFromFile("data.txt"), std::string("first line\r\nsecond\0line\n", 24));
    EXPECT_TRUE(files().isFileExist("data.txt"));
    EXPECT_EQ(files().fullPathForFilename("data.txt"), fixtures() + "/data.txt");
    EXPECT_EQ(files().fullPathForFilename("nothing.txt"), "");
    EXPECT_EQ(files().fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, MissingFileGivesNothingAndOneLineNamingIt) {
    files().setResourceRoot(fixtures());
    testsupport::LogCapture log;
    EXPECT_EQ(files().getStringFromFile("Stage/StageData.txt"), "");
    EXPECT_EQ(log.lines, std::vector<std::string>{"cocos2d: cannot read \"Stage/StageData.txt\""});
}

TEST_F(FileUtilsTest, WithoutARootSetItLooksBesideTheExecutable) {
    std::vector<std::string> roots = files().candidateRoots();
    ASSERT_EQ(roots.size(), 2u);
    const std::filesystem::path folder = testsupport::programFolder();
    EXPECT_EQ(roots[0], (folder / "resources").string());
    EXPECT_EQ(roots[1], (folder.parent_path() / "share" / "puddlestep" / "resources").string());
    // The build puts a `resources` link beside every executable.
    EXPECT_EQ(files().getResourceRoot(), roots[0]);
}

TEST_F(FileUtilsTest, SearchPathsFindALanguagesVariantFirstAndTheCommonFileOtherwise) {
    testsupport::ResourceFolder folder;
    folder.write("tapS.png", "common");
    folder.write("en/tapS.png", "english");
    folder.write("title.png", "common title");
    files().setResourceRoot(folder.path());

    files().setSearchPaths({"en", ""});
    EXPECT_EQ(files().fullPathForFilename("tapS.png"), folder.file("en/tapS.png"));
    EXPECT_EQ(files().getStringFromFile("title.png"), "common title");
    EXPECT_EQ(files().fullPathForFilename("nothing.png"), "");

    // Back to the common folder alone; an empty list means the same.
    for (const std::vector<std::string>& common : {std::vector<std::string>{""}, std::vector<std::string>{}}) {
        files().setSearchPaths(common);
        EXPECT_EQ(files().getSearchPaths(), std::vector<std::string>{""});
        EXPECT_EQ(files().getStringFromFile("tapS.png"), "common");
    }
}
