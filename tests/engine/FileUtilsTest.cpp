/*
 * Exercises the `FileUtils` singleton in several areas. It finds and reads resources under a
 * resource root and its search paths, and chooses the writable folder under `XDG_DATA_HOME`. It
 * replaces files whole on write and renames without overwriting. A `FileLock` shared with a forked
 * process is checked, and `readPlayerFile` is run through a parameterised table of file kinds,
 * each with its status, bytes and error text. Because the singleton keeps its settings between
 * tests, the fixture and some tests set root and writable path back to empty when they end, and
 * most cases work in a temporary `ResourceFolder`.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "cocos2d.h"
#include "cocos2d/FileLock.h"
#include "support/LimitedPlayer.h"
#include "support/LogCapture.h"
#include "support/Paths.h"
#include "support/ResourceFolder.h"
#include "support/ScopedEnv.h"
#include "support/TextFile.h"

using namespace cocos2d;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    // The singleton outlives each test. Clearing the root lets the next test see the default
    // lookup, which the candidate-roots test relies on.
    void TearDown() override { files().setResourceRoot(""); }
    FileUtils& files() { return *FileUtils::getInstance(); }
    std::string fixtures() const { return testsupport::fixtures("engine") + "/text"; }
};

} // namespace

TEST_F(FileUtilsTest, ReadsWholeFilesByteForByteFromTheResourceRoot) {
    files().setResourceRoot(fixtures());
    EXPECT_EQ(files().getResourceRoot(), fixtures());
    // The length is given so the embedded NUL stays in the string. "first line\r\n" is 12 bytes
    // and "second\0line\n" is 12 more, giving 24. This shows that CRLF and NUL bytes come back
    // untouched.
    EXPECT_EQ(files().getStringFromFile("data.txt"), std::string("first line\r\nsecond\0line\n", 24));
    EXPECT_TRUE(files().isFileExist("data.txt"));
    EXPECT_EQ(files().fullPathForFilename("data.txt"), fixtures() + "/data.txt");
    // An unknown name and an empty name both resolve to an empty path rather than a guess.
    EXPECT_EQ(files().fullPathForFilename("nothing.txt"), "");
    EXPECT_EQ(files().fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, MissingFileGivesNothingAndOneLineNamingIt) {
    files().setResourceRoot(fixtures());
    testsupport::LogCapture log;
    // A missing resource reads as an empty string. `LogCapture` shows that exactly one log line
    // names it.
    EXPECT_EQ(files().getStringFromFile("Stage/StageData.txt"), "");
    EXPECT_EQ(log.lines, std::vector<std::string>{"cocos2d: cannot read \"Stage/StageData.txt\""});
}

// With no root set there are exactly two candidates, tried in this order.
TEST_F(FileUtilsTest, WithoutARootSetItLooksBesideTheExecutable) {
    std::vector<std::string> roots = files().candidateRoots();
    ASSERT_EQ(roots.size(), 2u);
    const std::filesystem::path folder = testsupport::programFolder();
    EXPECT_EQ(roots[0], (folder / "resources").string());
    // The second candidate is one level above the program folder, under
    // share/puddlestep/resources.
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

    // Each name is looked up in "en" first and then in the root itself, which is the empty entry.
    files().setSearchPaths({"en", ""});
    EXPECT_EQ(files().fullPathForFilename("tapS.png"), folder.file("en/tapS.png"));
    // title.png exists only in the common folder, so the lookup falls through to the empty search
    // path.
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
    // `ScopedEnv` sets `XDG_DATA_HOME` only for this test. The empty writable path then means that
    // folder plus "puddlestep/".
    const testsupport::ScopedEnv data("XDG_DATA_HOME", home.path().c_str());
    files().setWritablePath("");
    EXPECT_EQ(files().getWritablePath(), home.path() + "/puddlestep/");
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + "/puddlestep")) << "made on first asking";
    files().setWritablePath(home.file("elsewhere"));
    // An explicit path is returned with a trailing slash added.
    EXPECT_EQ(files().getWritablePath(), home.file("elsewhere") + "/");
    // Cleared again so later tests do not keep a path inside this temporary folder.
    files().setWritablePath("");
}

TEST_F(FileUtilsTest, WritingReplacesTheFileWholeAndLeavesNothingBeside) {
    const testsupport::ResourceFolder folder;
    const std::string path = folder.file("record.txt");
    std::string error;
    ASSERT_TRUE(files().writeStringToFile("old\n", path, &error)) << error;
    // The second write replaces the first whole. It is 10 bytes with a NUL inside, so the length
    // must be given.
    ASSERT_TRUE(files().writeStringToFile(std::string("new\0bytes\n", 10), path, &error)) << error;
    EXPECT_EQ(testsupport::readFile(path), std::string("new\0bytes\n", 10));
    EXPECT_EQ(files().getFileSize(path), 10);
    std::size_t entries = 0;
    // Counts every entry in the folder. Only record.txt may remain, so no temporary file from the
    // replacing write was left behind.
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
    // A folder already holds the target name, so the write fails and the error names the path.
    EXPECT_FALSE(files().writeStringToFile("new\n", folder.file("taken"), &error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    // Missing parent folders are not created. The write fails and the error names the folder that
    // was not found.
    EXPECT_FALSE(files().writeStringToFile("new\n", folder.file("no/such/folder/file"), &error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
    // Neither failed write touched the earlier file.
    EXPECT_EQ(testsupport::readFile(path), "old\n");
    // A missing file has size -1, not 0.
    EXPECT_EQ(files().getFileSize(folder.file("nothing")), -1);
}

TEST_F(FileUtilsTest, RenamingNeverReplacesAFile) {
    const testsupport::ResourceFolder folder;
    ASSERT_TRUE(folder.write("a", "a"));
    ASSERT_TRUE(folder.write("b", "b"));
    // Renaming onto an existing file fails and leaves `b` unchanged. Renaming to a free name
    // succeeds.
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
    // The pipe orders the processes. The child blocks on `read` until the parent holds the lock,
    // and its own `FileLock` then has to wait until the parent's scope ends.
    const testsupport::ResourceFolder folder;
    const std::string lockPath = folder.file("lock");
    const std::string order = folder.file("order");
    int locked[2];
    ASSERT_EQ(pipe(locked), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte = 0;
        // `_exit` ends the forked copy without running the test program's exit handlers. A failed
        // read gives exit code 1.
        if (read(locked[0], &byte, 1) != 1) _exit(1);
        const FileLock mine(lockPath);
        std::ofstream(order, std::ios::app) << "child\n";
        // The exit code tells the parent whether the child ever got the lock.
        _exit(mine.locked() ? 0 : 1);
    }
    {
        const FileLock lock(lockPath);
        ASSERT_TRUE(lock.locked());
        const char byte = 1;
        // The byte goes out only once the lock is held, so the child cannot take the lock first.
        ASSERT_EQ(write(locked[1], &byte, 1), 1);
        std::ofstream(order, std::ios::app) << "parent\n";
    }
    int status = 0;
    // The child must exit normally with code 0, and the file must show its mark after the
    // parent's.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(testsupport::readFile(order), "parent\nchild\n");
    close(locked[0]);
    close(locked[1]);
    // A lock that cannot be made keeps the system's error text.
    const FileLock nowhere(folder.file("no/such/folder/lock"));
    EXPECT_FALSE(nowhere.locked());
    EXPECT_EQ(nowhere.error(), "No such file or directory");
    std::filesystem::create_directory(folder.file("folder.lock"));
    EXPECT_EQ(FileLock(folder.file("folder.lock")).error(), "Is a directory");
    // Both holders are gone by now, so the lock is taken again and reports no error.
    EXPECT_EQ(FileLock(lockPath).error(), "") << "nothing to say while locked";
}

// --- reading the player's files ------------------------------------------------

namespace {

// The size cases use this as the exact limit and one byte beyond it.
constexpr std::size_t MAX_BYTES = 100 * 1024; // more than one piece the reader reads at once

// One row of the read table: how to make the file, then the status, bytes and error text expected
// from `readPlayerFile`.
struct ReadCase {
    const char* name;
    // Makes what is to be read in `folder` and returns its path.
    std::function<std::string(const testsupport::ResourceFolder& folder, const testsupport::LimitedPlayer& player)>
        make;
    FileUtils::ReadStatus status;
    std::string bytes;
    std::string error;
    bool asPlayer = false; // read by a player whom permissions bite, not by the tests' user
};

std::string fileOf(const testsupport::ResourceFolder& folder, const std::string& content) {
    folder.write("record.txt", content);
    return folder.file("record.txt");
}

// 13 bytes: "puddlestep" plus NUL, CR and LF. The length keeps the NUL in.
const std::string BYTES = std::string("puddlestep\0\r\n", 13);

// Lets gtest print a failing case by its name instead of as the raw bytes of the struct.
void PrintTo(const ReadCase& read, std::ostream* out) { *out << read.name; }

class FileUtilsReadTest : public ::testing::TestWithParam<ReadCase> {};

} // namespace

// A file that is there but cannot be read is never taken for a missing one,
// and a read that fails gives no bytes.
TEST_P(FileUtilsReadTest, TellsWhatItFound) {
    const testsupport::ResourceFolder folder;
    // By default the read runs in this process as the tests' user.
    std::optional<testsupport::LimitedPlayer> player = testsupport::LimitedPlayer(); // this process
    if (GetParam().asPlayer) {
        std::string why;
        // Rows marked `asPlayer` need another user account. The test is skipped with the reason if
        // none is found, and that user is given the folder.
        player = testsupport::LimitedPlayer::find(folder.path(), why);
        if (!player) GTEST_SKIP() << why;
        player->owns(folder.path());
    }
    // The file is made before `play`, so it is made as the tests' user. Only the read below runs
    // as the player.
    const std::string path = GetParam().make(folder, *player);
    player->play([&] {
        const FileUtils::FileRead read = FileUtils::getInstance()->readPlayerFile(path, MAX_BYTES);
        EXPECT_EQ(read.status, GetParam().status);
        EXPECT_EQ(read.bytes, GetParam().bytes);
        EXPECT_EQ(read.error, GetParam().error);
    });
}

using Status = FileUtils::ReadStatus;
using testsupport::LimitedPlayer;
using testsupport::ResourceFolder;

// Each row becomes its own test, named by `name` through the generator at the end.
INSTANTIATE_TEST_SUITE_P(
    Files, FileUtilsReadTest,
    ::testing::Values(
        ReadCase{"Whole", [](const ResourceFolder& f, const LimitedPlayer&) { return fileOf(f, BYTES); }, Status::READ,
                 BYTES, ""},
        ReadCase{"Empty", [](const ResourceFolder& f, const LimitedPlayer&) { return fileOf(f, ""); }, Status::READ, "",
                 ""},
        ReadCase{"AsLargeAsAsked",
                 [](const ResourceFolder& f, const LimitedPlayer&) { return fileOf(f, std::string(MAX_BYTES, 'x')); },
                 Status::READ, std::string(MAX_BYTES, 'x'), ""},
        ReadCase{
            "OneByteLarger",
            [](const ResourceFolder& f, const LimitedPlayer&) { return fileOf(f, std::string(MAX_BYTES + 1, 'x')); },
            Status::TOO_LARGE, "", ""},
        ReadCase{"ThroughALink",
                 [](const ResourceFolder& f, const LimitedPlayer&) {
                     f.write("elsewhere", BYTES);
                     // record.txt is made a link to elsewhere, and the read follows it to the
                     // bytes.
                     f.linkIn(f.file("elsewhere"), "record.txt");
                     return f.file("record.txt");
                 },
                 Status::READ, BYTES, ""},
        ReadCase{"Missing", [](const ResourceFolder& f, const LimitedPlayer&) { return f.file("record.txt"); },
                 Status::MISSING, "", ""},
        ReadCase{"UnderAFile",
                 [](const ResourceFolder& f, const LimitedPlayer&) { return fileOf(f, "") + "/record.txt"; },
                 Status::MISSING, "", ""},
        ReadCase{"LinkToNothing",
                 [](const ResourceFolder& f, const LimitedPlayer&) {
                     // A link whose target does not exist counts as MISSING.
                     f.linkIn(f.file("nothing"), "record.txt");
                     return f.file("record.txt");
                 },
                 Status::MISSING, "", ""},
        ReadCase{"Folder",
                 [](const ResourceFolder& f, const LimitedPlayer&) {
                     std::filesystem::create_directory(f.file("record.txt"));
                     return f.file("record.txt");
                 },
                 Status::NOT_A_FILE, "", ""},
        // Opening it would wait for a writer that never comes.
        ReadCase{"NamedPipe",
                 [](const ResourceFolder& f, const LimitedPlayer&) {
                     EXPECT_EQ(::mkfifo(f.file("record.txt").c_str(), 0644), 0);
                     return f.file("record.txt");
                 },
                 Status::NOT_A_FILE, "", ""},
        ReadCase{"NoReadPermission",
                 [](const ResourceFolder& f, const LimitedPlayer& player) {
                     const std::string path = fileOf(f, BYTES);
                     // The player owns the file, so the refusal comes from the cleared mode bits
                     // alone. The error carries the system's text.
                     player.owns(path);
                     std::filesystem::permissions(path, std::filesystem::perms::none);
                     return path;
                 },
                 Status::DENIED, "", "Permission denied", true},
        // Memory at address 0 is never mapped: its file claims to be a
        // regular one of no bytes, opens, and its first read fails with EIO.
        ReadCase{"IoError",
                 [](const ResourceFolder& f, const LimitedPlayer&) {
                     f.linkIn("/proc/self/mem", "record.txt");
                     return f.file("record.txt");
                 },
                 Status::IO_ERROR, "", "Input/output error"},
        ReadCase{"LinkLoop",
                 [](const ResourceFolder& f, const LimitedPlayer&) {
                     // record.txt points at itself, so resolving it fails with the symbolic-link
                     // loop error, reported as FAILED.
                     f.linkIn(f.file("record.txt"), "record.txt");
                     return f.file("record.txt");
                 },
                 Status::FAILED, "", "Too many levels of symbolic links"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Owners are named the same way as the current user. A file that does not exist has no owner and
// gives "".
TEST_F(FileUtilsTest, NamesAFilesOwnerAsItNamesThePlayer) {
    const testsupport::ResourceFolder folder;
    ASSERT_TRUE(folder.write("mine", "x"));
    const std::string player = files().getUserName();
    EXPECT_FALSE(player.empty());
    EXPECT_EQ(files().getFileOwner(folder.file("mine")), player);
    EXPECT_EQ(files().getFileOwner("/"), "root");
    EXPECT_EQ(files().getFileOwner(folder.file("nothing")), "") << "no owner to name";
    // A user without a name is named by number, as chown takes it; only
    // root can give a file to one.
    if (::geteuid() == 0) {
        // Only root may give a file to another user id. The id is assumed to have no account name,
        // so the owner comes back as the number.
        ASSERT_EQ(::chown(folder.file("mine").c_str(), 54321, 54321), 0);
        EXPECT_EQ(files().getFileOwner(folder.file("mine")), "54321");
    }
}
