#include "base/RecordFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/LimitedPlayer.h"
#include "support/LogCapture.h"
#include "support/ResourceFolder.h"
#include "support/TextFile.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LimitedPlayer;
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
    std::string written;
    // Makes a content too large to be a value of the table, which gtest
    // copies for every test of the program it registers (PlayerRecordTest).
    std::string (*make)() = nullptr;

    std::string content() const { return make != nullptr ? make() : written; }
};

class RecordFileUnreadableTest : public ::testing::TestWithParam<Unreadable> {};

// The file is set aside whole, one line says so, play starts from empty and
// the next save writes a fresh record beside the one set aside.
TEST_P(RecordFileUnreadableTest, IsSetAsideWithOneLine) {
    ResourceFolder folder;
    ASSERT_TRUE(folder.write(RecordFile::FILE_NAME, GetParam().content()));
    LogCapture log;
    RecordFile record;
    record.open(folder.path());
    EXPECT_EQ(log.countStartingWith("RecordFile: "), 1u);
    EXPECT_EQ(record.record(), PlayerRecord());

    const std::vector<std::string> names = namesIn(folder.path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind(std::string(RecordFile::FILE_NAME) + ".unreadable-", 0), 0u) << names[0];
    EXPECT_EQ(testsupport::readFile(folder.file(names[0])), GetParam().content()) << "never changed or deleted";

    record.addTry(0, 10);
    EXPECT_EQ(namesIn(folder.path()).size(), 2u);
    RecordFile restarted;
    restarted.open(folder.path());
    EXPECT_EQ(restarted.stage(0), (StageRecord{true, 10, 1}));
    EXPECT_EQ(log.countStartingWith("RecordFile: "), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RecordFileUnreadableTest,
    ::testing::Values(Unreadable{"Empty", ""}, Unreadable{"Truncated", "puddlestep-record 1\nstage 0 cleared 1 be"},
                      Unreadable{"Binary", std::string("\0\xff\xfe\x01", 4)},
                      Unreadable{"FutureVersion", "puddlestep-record 9\nend\n"},
                      Unreadable{"TenMegabytes", "",
                                 [] { return "puddlestep-record 1\nlang " + std::string(10 << 20, 'x') + "\nend\n"; }}),
    [](const ::testing::TestParamInfo<Unreadable>& info) { return std::string(info.param.name); });

// What the player must not lose: two stages cleared.
const std::string TWO_CLEARS =
    "puddlestep-record 1\nstage 0 cleared 1 best 150 tries 3\nstage 1 cleared 1 best 90 tries 1\nend\n";
const std::string NO_RECORD = "puddlestep-record 1\nstage 0 cleared 1 be";

// What is at `path`, links not followed: "link to <target>", "folder:" and
// each entry, "file: <bytes>" (read whatever its mode: the tests' user owns
// it or is root), or "nothing".
std::string whatIsAt(const std::string& path) {
    const fs::file_status status = fs::symlink_status(path);
    if (fs::is_symlink(status)) return "link to " + fs::read_symlink(path).string();
    if (fs::is_directory(status)) {
        std::string text = "folder:";
        for (const std::string& name : namesIn(path)) text += " " + name + "=" + whatIsAt(path + "/" + name);
        return text;
    }
    if (!fs::exists(status)) return "nothing";
    fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
    return "file: " + testsupport::readFile(path);
}

struct Cause {
    const char* name;
    enum Who {
        TESTS_USER,         // the tests' own user plays
        PLAYER,             // a player whom permissions bite
        NOT_THE_FILES_OWNER // such a player, the file another user's
    } who;
    // Puts the cause into `folder` for `player`.
    std::function<void(const ResourceFolder& folder, const LimitedPlayer& player)> make;
    // What stays on disk, as whatIsAt tells it ("{file}" stands for the
    // record's path), under the old name or the name it was set aside as.
    std::string kept;
    bool setAside;
    // Parts of the one line ("{folder}" the folder's path, "{player}" the
    // player's name).
    std::vector<std::string> said;
};

void PrintTo(const Cause& cause, std::ostream* out) { *out << cause.name; }

class RecordFileCauseTest : public ::testing::TestWithParam<Cause> {};

// Whatever keeps the record from being read, the run's saves never replace
// it before it has been read or set aside, play goes on with the record in
// memory, and one line says what happened and what to do.
TEST_P(RecordFileCauseTest, NoSaveReplacesARecordBeforeItIsReadOrSetAside) {
    const Cause& cause = GetParam();
    const ResourceFolder folder;
    std::optional<LimitedPlayer> player = LimitedPlayer(); // this process
    if (cause.who != Cause::TESTS_USER) {
        std::string why;
        player = LimitedPlayer::find(folder.path(), why);
        if (!player) GTEST_SKIP() << why;
        if (cause.who == Cause::NOT_THE_FILES_OWNER && !player->inChild) {
            GTEST_SKIP() << "only root can make a file of another user";
        }
    }
    cause.make(folder, *player);
    const std::string file = folder.file(RecordFile::FILE_NAME);
    const auto fill = [&](std::string text) {
        for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{file}", file},
                                          {"{folder}", folder.path()},
                                          {"{player}", player->name}}) {
            for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
                text.replace(at, mark.size(), value);
            }
        }
        return text;
    };

    player->play([&] {
        LogCapture log;
        RecordFile record;
        record.open(folder.path());
        record.setSetting(PlayerRecord::MUTE, "1");
        record.addTry(2, 70);
        EXPECT_EQ(record.stage(2), (StageRecord{true, 70, 1})) << "play goes on";
        EXPECT_EQ(record.record().setting(PlayerRecord::MUTE), "1");
        ASSERT_EQ(log.countStartingWith("RecordFile: "), 1u) << ::testing::PrintToString(log.lines);
        for (const std::string& part : cause.said) {
            EXPECT_NE(log.lines[0].find(fill(part)), std::string::npos) << log.lines[0] << "\nsays no " << fill(part);
        }
    });

    fs::permissions(folder.path(), fs::perms::owner_all, fs::perm_options::add);
    std::string kept = file;
    if (cause.setAside) {
        const std::vector<std::string> names = namesIn(folder.path());
        const std::string aside = std::string(RecordFile::FILE_NAME) + ".unreadable-";
        const auto found = std::find_if(names.begin(), names.end(),
                                        [&](const std::string& name) { return name.rfind(aside, 0) == 0; });
        ASSERT_NE(found, names.end()) << ::testing::PrintToString(names);
        kept = folder.file(*found);
    }
    EXPECT_EQ(whatIsAt(kept), fill(cause.kept));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, RecordFileCauseTest,
    ::testing::Values(
        // What one start as root leaves in the player's folder.
        Cause{"AnotherUsersFile",
              Cause::NOT_THE_FILES_OWNER,
              [](const ResourceFolder& folder, const LimitedPlayer& player) {
                  ASSERT_TRUE(folder.write(RecordFile::FILE_NAME, TWO_CLEARS));
                  fs::permissions(folder.file(RecordFile::FILE_NAME), fs::perms::owner_read | fs::perms::owner_write);
                  player.owns(folder.path());
              },
              "file: " + TWO_CLEARS,
              false,
              {"RecordFile: cannot read \"{file}\" (it belongs to root: Permission denied)",
               "nothing saved over it this run", "to give it back: sudo chown {player} \"{file}\""}},
        Cause{"OwnFileWithoutReadPermission",
              Cause::PLAYER,
              [](const ResourceFolder& folder, const LimitedPlayer& player) {
                  const std::string file = folder.file(RecordFile::FILE_NAME);
                  ASSERT_TRUE(folder.write(RecordFile::FILE_NAME, TWO_CLEARS));
                  player.owns(folder.path());
                  player.owns(file);
                  fs::permissions(file, fs::perms::none);
              },
              "file: " + TWO_CLEARS,
              false,
              {"cannot read \"{file}\" (Permission denied)", "to let the game read it: chmod u+rw \"{file}\""}},
        // Its first read fails with EIO (see FileUtilsTest).
        Cause{"IoError",
              Cause::TESTS_USER,
              [](const ResourceFolder& folder, const LimitedPlayer&) {
                  folder.linkIn("/proc/self/mem", RecordFile::FILE_NAME);
              },
              "link to /proc/self/mem",
              false,
              {"cannot read \"{file}\" (Input/output error)", "copy it somewhere safe"}},
        // Fails to be looked at, otherwise than by being missing.
        Cause{"LinkLoop",
              Cause::TESTS_USER,
              [](const ResourceFolder& folder, const LimitedPlayer&) {
                  folder.linkIn(RecordFile::FILE_NAME, RecordFile::FILE_NAME);
              },
              "link to record.txt",
              false,
              {"cannot read \"{file}\" (Too many levels of symbolic links)", "nothing saved over it this run"}},
        Cause{"LockThatCanNotBeTaken",
              Cause::TESTS_USER,
              [](const ResourceFolder& folder, const LimitedPlayer&) {
                  ASSERT_TRUE(folder.write(RecordFile::FILE_NAME, TWO_CLEARS));
                  fs::create_directory(folder.file(RecordFile::LOCK_NAME));
              },
              "file: " + TWO_CLEARS,
              false,
              {"cannot write in \"{folder}/\" (record.lock: Is a directory)"}},
        Cause{"FolderInItsPlace",
              Cause::TESTS_USER,
              [](const ResourceFolder& folder, const LimitedPlayer&) {
                  ASSERT_TRUE(folder.write(std::string(RecordFile::FILE_NAME) + "/record.txt", TWO_CLEARS));
              },
              "folder: record.txt=file: " + TWO_CLEARS,
              true,
              {"\"{file}\" is no record (no regular file); kept as \"{file}.unreadable-"}},
        Cause{"BytesThatAreNoRecord",
              Cause::TESTS_USER,
              [](const ResourceFolder& folder, const LimitedPlayer&) {
                  ASSERT_TRUE(folder.write(RecordFile::FILE_NAME, NO_RECORD));
              },
              "file: " + NO_RECORD,
              true,
              {"\"{file}\" is no record (", "kept as \"{file}.unreadable-"}},
        // A folder the player may not write in, its lock file theirs to take.
        Cause{"NoRecordThatCanNotBeRenamed",
              Cause::PLAYER,
              [](const ResourceFolder& folder, const LimitedPlayer&) {
                  ASSERT_TRUE(folder.write(RecordFile::FILE_NAME, NO_RECORD));
                  ASSERT_TRUE(folder.write(RecordFile::LOCK_NAME, ""));
                  fs::permissions(folder.file(RecordFile::LOCK_NAME), static_cast<fs::perms>(0666));
                  fs::permissions(folder.path(), static_cast<fs::perms>(0555));
              },
              "file: " + NO_RECORD,
              false,
              {"\"{file}\" is no record (", "and can not be renamed; play goes on, nothing saved over it this run",
               "move it away"}}),
    [](const ::testing::TestParamInfo<Cause>& info) { return std::string(info.param.name); });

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
