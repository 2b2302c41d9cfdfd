#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "cocos2d.h"
#include "cocos2d/FileLock.h"
#include "support/LogCapture.h"
#include "support/Paths.h"
#include "support/ResourceFolder.h"
#include "support/ScopedEnv.h"
#include "support/TextFile.h"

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

// --- the player's files --------------------------------------------------------

TEST_F(FileUtilsTest, TheWritablePathIsTheXdgDataFolderUnlessAnotherIsSet) {
    const testsupport::ResourceFolder home;
    const testsupport::ScopedEnv data("XDG_DATA_HOME", home.path().c_str());
    files().setWritablePath("");
    EXPECT_EQ(files().getWritablePath(), home.path() + "/puddlestep/");
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + "/puddlestep")) << "made on first asking";
    files().setWritablePath(home.file("elsewhere"));
    EXPECT_EQ(files().getWritablePath(), home.file("elsewhere") + "/");
    files().setWritablePath("");
}

TEST_F(FileUtilsTest, WritingReplacesTheFileWholeAndLeavesNothingBeside) {
    const testsupport::ResourceFolder folder;
    const std::string path = folder.file("record.txt");
    std::string error;
    ASSERT_TRUE(files().writeStringToFile("old\n", path, &error)) << error;
    ASSERT_TRUE(files().writeStringToFile(std::string("new\0bytes\n", 10), path, &error)) << error;
    EXPECT_EQ(testsupport::readFile(path), std::string("new\0bytes\n", 10));
    EXPECT_EQ(files().getFileSize(path), 10);
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) entries += entry.exists() ? 1 : 0;
    EXPECT_EQ(entries, 1u) << "no temporary file left";
}

TEST_F(FileUtilsTest, AWriteThatFailsLeavesTheOldFileAndNamesTheFault) {
    const testsupport::ResourceFolder folder;
    const std::string path = folder.file("record.txt");
    ASSERT_TRUE(files().writeStringToFile("old\n", path));
    // A folder where the new file's name is: the rename can not replace it.
    std::filesystem::create_directory(folder.file("taken"));
    std::string error;
    EXPECT_FALSE(files().writeStringToFile("new\n", folder.file("taken"), &error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    EXPECT_FALSE(files().writeStringToFile("new\n", folder.file("no/such/folder/file"), &error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
    EXPECT_EQ(testsupport::readFile(path), "old\n");
    EXPECT_EQ(files().getFileSize(folder.file("nothing")), -1);
}

TEST_F(FileUtilsTest, RenamingNeverReplacesAFile) {
    const testsupport::ResourceFolder folder;
    ASSERT_TRUE(folder.write("a", "a"));
    ASSERT_TRUE(folder.write("b", "b"));
    EXPECT_FALSE(files().renameFile(folder.file("a"), folder.file("b")));
    EXPECT_TRUE(files().renameFile(folder.file("a"), folder.file("c")));
    EXPECT_EQ(testsupport::readFile(folder.file("b")), "b");
    EXPECT_EQ(testsupport::readFile(folder.file("c")), "a");
}

// A second process waits for the lock this one holds, and gets it once it
// is let go: the child's mark comes after the parent's. (The child starts
// before the lock is taken: a child would inherit a held lock with its
// descriptor.)
TEST_F(FileUtilsTest, AFileLockMakesOtherProcessesWait) {
    const testsupport::ResourceFolder folder;
    const std::string lockPath = folder.file("lock");
    const std::string order = folder.file("order");
    int locked[2];
    ASSERT_EQ(pipe(locked), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte = 0;
        if (read(locked[0], &byte, 1) != 1) _exit(1);
        const FileLock mine(lockPath);
        std::ofstream(order, std::ios::app) << "child\n";
        _exit(mine.locked() ? 0 : 1);
    }
    {
        const FileLock lock(lockPath);
        ASSERT_TRUE(lock.locked());
        const char byte = 1;
        ASSERT_EQ(write(locked[1], &byte, 1), 1);
        std::ofstream(order, std::ios::app) << "parent\n";
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(testsupport::readFile(order), "parent\nchild\n");
    close(locked[0]);
    close(locked[1]);
    EXPECT_FALSE(FileLock(folder.file("no/such/folder/lock")).locked());
}
