#include "base/RecordFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/LogCapture.h"
#include "support/ResourceFolder.h"
#include "support/TextFile.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::ResourceFolder;

// The names in `folder` other than the lock, sorted.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != RecordFile::LOCK_NAME) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RecordFileTest, KeepsTriesBestsAndSettingsForTheNextStart) {
    ResourceFolder folder;
    {
        RecordFile record;
        record.open(folder.path());
        EXPECT_EQ(record.addTry(3, 0), StageRecord{}) << "nothing before the first try";
        EXPECT_EQ(record.addTry(3, 120), (StageRecord{false, 0, 1}));
        EXPECT_EQ(record.addTry(3, 90), (StageRecord{true, 120, 2}));
        record.setSetting(PlayerRecord::MUTE, "1");
    }
    RecordFile restarted;
    restarted.open(folder.path());
    EXPECT_EQ(restarted.stage(3), (StageRecord{true, 120, 3}));
    EXPECT_EQ(restarted.stage(4), StageRecord{});
    EXPECT_EQ(restarted.record().setting(PlayerRecord::MUTE), "1");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{RecordFile::FILE_NAME}) << "no temporary file is left";
}

TEST(RecordFileTest, KeepingNothingWritesNothing) {
    ResourceFolder folder;
    RecordFile record; // as with --no-save: never opened
    EXPECT_EQ(record.addTry(3, 120), StageRecord{});
    record.setSetting(PlayerRecord::MUTE, "1");
    EXPECT_FALSE(record.save());
    EXPECT_EQ(record.stage(3), StageRecord{}) << "nothing shown either";
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

struct Unreadable {
    const char* name;
    std::string content;
};

class RecordFileUnreadableTest : public ::testing::TestWithParam<Unreadable> {};

// The file is set aside whole, one line says so, play starts from empty and
// the next save writes a fresh record beside the one set aside.
TEST_P(RecordFileUnreadableTest, IsSetAsideWithOneLine) {
    ResourceFolder folder;
    ASSERT_TRUE(folder.write(RecordFile::FILE_NAME, GetParam().content));
    LogCapture log;
    RecordFile record;
    record.open(folder.path());
    EXPECT_EQ(log.countStartingWith("RecordFile: "), 1u);
    EXPECT_EQ(record.record(), PlayerRecord());

    const std::vector<std::string> names = namesIn(folder.path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind(std::string(RecordFile::FILE_NAME) + ".unreadable-", 0), 0u) << names[0];
    EXPECT_EQ(testsupport::readFile(folder.file(names[0])), GetParam().content) << "never changed or deleted";

    record.addTry(0, 10);
    EXPECT_EQ(namesIn(folder.path()).size(), 2u);
    RecordFile restarted;
    restarted.open(folder.path());
    EXPECT_EQ(restarted.stage(0), (StageRecord{true, 10, 1}));
    EXPECT_EQ(log.countStartingWith("RecordFile: "), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, RecordFileUnreadableTest,
                         ::testing::Values(Unreadable{"Empty", ""},
                                           Unreadable{"Truncated", "puddlestep-record 1\nstage 0 cleared 1 be"},
                                           Unreadable{"Binary", std::string("\0\xff\xfe\x01", 4)},
                                           Unreadable{"FutureVersion", "puddlestep-record 9\nend\n"},
                                           Unreadable{"TenMegabytes", "puddlestep-record 1\nlang " +
                                                                          std::string(10 << 20, 'x') + "\nend\n"}),
                         [](const ::testing::TestParamInfo<Unreadable>& info) { return std::string(info.param.name); });

TEST(RecordFileTest, AFolderThatCanNotBeWrittenCostsOneLineAndPlayGoesOn) {
    ResourceFolder parent;
    ASSERT_TRUE(parent.write("file", "a file, where the folder would be"));
    LogCapture log;
    RecordFile record;
    record.open(parent.file("file/puddlestep"));
    for (int i = 0; i < 5; ++i) record.addTry(1, 40 + i);
    record.setSetting(PlayerRecord::MUTE, "1");
    EXPECT_EQ(log.countStartingWith("RecordFile: "), 1u);
    EXPECT_EQ(record.stage(1), (StageRecord{true, 44, 5})) << "kept in memory for this run";
}

// Two copies of the game saving at once, each its own tries and scores on
// the same stages: every try and the best of both reach the file.
TEST(RecordFileTest, TwoProcessesSavingAtOnceLoseNothing) {
    ResourceFolder folder;
    constexpr int TRIES = 40;
    std::vector<pid_t> children;
    for (int copy = 0; copy < 2; ++copy) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RecordFile record;
            record.open(folder.path());
            for (int i = 0; i < TRIES; ++i) record.addTry(i % 3, copy == 0 ? i : 100 + i % 50);
            _exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    RecordFile record;
    record.open(folder.path());
    int tries = 0;
    for (int stage = 0; stage < 3; ++stage) tries += record.stage(stage).tries;
    EXPECT_EQ(tries, 2 * TRIES);
    // The second copy's best on each stage (i = 39, 37, 38).
    EXPECT_EQ(record.stage(0).best, 139);
    EXPECT_EQ(record.stage(1).best, 137);
    EXPECT_EQ(record.stage(2).best, 138);
}

// A child saves one try after another while the test kills it at random
// moments; after every kill the file holds a whole record, the one of some
// save: never less than before the round, never anything set aside.
TEST(RecordFileTest, AKilledSaveLeavesTheOldRecordOrTheNew) {
    ResourceFolder folder;
    {
        RecordFile record;
        record.open(folder.path());
        record.addTry(0, 1);
    }
    constexpr int ROUNDS = 150;
    std::mt19937 generator(27);                        // fixed: the same moments on every run
    std::uniform_int_distribution<int> delay(0, 3000); // microseconds
    int lastTries = 1;
    int rounds = 0;
    for (; rounds < ROUNDS; ++rounds) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            RecordFile record;
            record.open(folder.path());
            record.addTry(0, 1);
            // Saving from here on: the kill comes in the middle of the loop.
            const char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(1);
            for (int score = 2;; score = score % STARTING_DRYNESS + 1) record.addTry(0, score);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "round " << rounds << ": the child never saved";
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(generator)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        PlayerRecord kept;
        std::string why;
        const std::string text = testsupport::readFile(folder.file(RecordFile::FILE_NAME));
        ASSERT_TRUE(PlayerRecord::read(text, kept, why)) << "round " << rounds << ": " << why << "\n" << text;
        ASSERT_GT(kept.stage(0).tries, lastTries) << "round " << rounds << ": the child's first save is kept";
        lastTries = kept.stage(0).tries;
    }
    // Leftover temporary files are swept by the next save; nothing was
    // ever taken for unreadable.
    RecordFile record;
    record.open(folder.path());
    record.addTry(1, 5);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{RecordFile::FILE_NAME});
    std::printf("crash test: %d rounds, %d kills, %d tries saved, no failure\n", rounds, rounds, lastTries);
}

} // namespace
