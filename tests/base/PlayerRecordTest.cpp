#include "base/PlayerRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const std::string VALID = "puddlestep-record 1\n"
                          "stage 0 cleared 1 best 187 tries 6\n"
                          "stage 30 cleared 0 best 0 tries 2\n"
                          "fullscreen 1\n"
                          "mute 0\n"
                          "window 1280 720\n"
                          "end\n";

TEST(PlayerRecordTest, ReadsWhatItWritesAndKeepsSettingsItDoesNotKnow) {
    PlayerRecord record;
    record.addTry(4, 0);
    record.addTry(4, 120);
    record.addTry(4, 90);
    record.addTry(30, 0);
    ASSERT_TRUE(record.setSetting(PlayerRecord::MUTE, "1"));
    ASSERT_TRUE(record.setSetting(PlayerRecord::WINDOW, "1600 900"));
    ASSERT_TRUE(record.setSetting("lang", "en"));
    // A newer game's setting.
    ASSERT_TRUE(record.setSetting("volume", "7 of 10"));

    EXPECT_EQ(record.stage(4), (StageRecord{true, 120, 3}));
    EXPECT_EQ(record.stage(30), (StageRecord{false, 0, 1}));
    EXPECT_EQ(record.stage(5), StageRecord{});

    PlayerRecord read;
    std::string why;
    ASSERT_TRUE(PlayerRecord::read(record.text(), read, why)) << why;
    EXPECT_EQ(read, record);
    EXPECT_EQ(read.setting("lang"), "en");
    EXPECT_EQ(read.setting("volume"), "7 of 10");

    ASSERT_TRUE(PlayerRecord::read(VALID, read, why)) << why;
    EXPECT_EQ(read.text(), VALID) << "a written file reads back byte for byte";
    ASSERT_TRUE(PlayerRecord::read("puddlestep-record 1\r\nend\r\n", read, why)) << "an editor's line ends";

    // The longest line a file may hold, a setting with no value, is written
    // back no longer.
    const std::string longest(PlayerRecord::MAX_LINE, 'q');
    ASSERT_TRUE(PlayerRecord::read("puddlestep-record 1\n" + longest + "\nend\n", read, why)) << why;
    PlayerRecord again;
    ASSERT_TRUE(PlayerRecord::read(read.text(), again, why)) << why;
    EXPECT_EQ(again, read);
}

TEST(PlayerRecordTest, RefusesSettingValuesItKnowsToBeWrong) {
    PlayerRecord record;
    EXPECT_FALSE(record.setSetting(PlayerRecord::MUTE, "yes"));
    EXPECT_FALSE(record.setSetting(PlayerRecord::WINDOW, "0 720"));
    EXPECT_FALSE(record.setSetting("stage", "1"));
    EXPECT_FALSE(record.setSetting("Bad Key", "1"));
    EXPECT_FALSE(record.setSetting("lang", std::string("e\n") + "n"));
    // A line longer than a file may hold would not read back.
    EXPECT_FALSE(record.setSetting("volume", std::string(PlayerRecord::MAX_LINE - 6, '7')));
    EXPECT_TRUE(record.settings().empty());
}

struct Corrupt {
    const char* name;
    std::string text;
    const char* why; // a part of the reason given
    // Makes a text too large to be a value of the table: gtest copies every
    // value of the table for every test it registers, in every process CTest
    // starts for one of them, and ten megabytes copied that often took
    // seconds a process.
    std::string (*make)() = nullptr;

    std::string content() const { return make != nullptr ? make() : text; }
};

class PlayerRecordCorruptTest : public ::testing::TestWithParam<Corrupt> {};

TEST_P(PlayerRecordCorruptTest, IsNoRecordAndSaysWhy) {
    PlayerRecord record;
    record.addTry(1, 50);
    const PlayerRecord before = record;
    std::string why;
    EXPECT_FALSE(PlayerRecord::read(GetParam().content(), record, why));
    EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
    EXPECT_EQ(record, before) << "left untouched";
}

const std::string HEAD = "puddlestep-record 1\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, PlayerRecordCorruptTest,
    ::testing::Values(
        Corrupt{"Empty", "", "empty"}, Corrupt{"Binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "line 1"},
        Corrupt{"NulInALine", HEAD + std::string("mute \0\n", 7) + "end\n", "line 2: not text"},
        Corrupt{"BrokenUtf8", HEAD + "lang \xE3\x81\n" + "end\n", "line 2: not text"},
        Corrupt{"OtherFile", "[settings]\nmute=1\n", "line 1"},
        Corrupt{"FutureVersion", "puddlestep-record 2\nsomething new\nend\n", "newer version"},
        Corrupt{"HugeNumber", HEAD + "stage 0 cleared 1 best 99999999999999999999 tries 1\nend\n", "out of range"},
        Corrupt{"BestAboveStartingDryness", HEAD + "stage 0 cleared 1 best 201 tries 1\nend\n", "out of range"},
        Corrupt{"NegativeScore", HEAD + "stage 0 cleared 1 best -5 tries 1\nend\n", "out of range"},
        Corrupt{"NegativeTries", HEAD + "stage 0 cleared 0 best 0 tries -1\nend\n", "out of range"},
        Corrupt{"BestWithoutClear", HEAD + "stage 0 cleared 0 best 80 tries 1\nend\n", "contradicts"},
        Corrupt{"NoSuchStage", HEAD + "stage 31 cleared 1 best 80 tries 1\nend\n", "does not exist"},
        Corrupt{"DuplicateStage", HEAD + "stage 3 cleared 1 best 80 tries 1\nstage 3 cleared 1 best 90 tries 2\nend\n",
                "line 3: stage 3 a second time"},
        Corrupt{"DuplicateSetting", HEAD + "mute 1\nmute 0\nend\n", "line 3"},
        Corrupt{"BadFlag", HEAD + "mute 2\nend\n", "line 2"},
        Corrupt{"TenMegabyteLine", "", "larger",
                [] { return HEAD + "lang " + std::string(10 * 1024 * 1024, 'x') + "\nend\n"; }},
        Corrupt{"LongLine", HEAD + "lang " + std::string(PlayerRecord::MAX_LINE, 'x') + "\nend\n", "too long"},
        Corrupt{"NoEnd", HEAD + "mute 1\n", "cut short"},
        Corrupt{"TextAfterEnd", HEAD + "end\nmute 1\n", "after the end"},
        // "end " read as a setting would be written back as the end itself.
        Corrupt{"EndWithASpace", HEAD + "end \nmute 1\nend\n", "line 2: no setting"}),
    [](const ::testing::TestParamInfo<Corrupt>& info) { return std::string(info.param.name); });

// The language is a name; one this version does not speak ("fr", from a
// newer game) is kept all the same.
TEST(PlayerRecordTest, KeepsALanguageByItsName) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"ja", true}, {"en", true},  {"fr", true},     {"tlh", true},    {"", false},
        {"e", false}, {"EN", false}, {"en_GB", false}, {"ja jp", false}, {"abcdefghi", false},
    };
    for (const auto& [value, valid] : cases) {
        PlayerRecord record;
        EXPECT_EQ(record.setSetting(PlayerRecord::LANGUAGE, value), valid) << "\"" << value << "\"";
        std::string why;
        PlayerRecord read;
        EXPECT_EQ(PlayerRecord::read(HEAD + "lang " + value + "\nend\n", read, why), valid) << value << ": " << why;
        if (valid) {
            EXPECT_EQ(read.setting(PlayerRecord::LANGUAGE), value);
        }
    }
}

// A write cut short at any byte, as a crash without the safe write would
// leave it, is never taken for a record.
TEST(PlayerRecordTest, AFileCutAtAnyByteIsNoRecord) {
    for (std::size_t length = 0; length < VALID.size(); ++length) {
        PlayerRecord record;
        std::string why;
        EXPECT_FALSE(PlayerRecord::read(VALID.substr(0, length), record, why)) << "cut at byte " << length;
    }
}

TEST(PlayerRecordTest, MergingKeepsEveryClearBestAndTry) {
    PlayerRecord onDisk; // another copy's saves
    onDisk.addTry(2, 150);
    onDisk.addTry(2, 0);
    onDisk.addTry(7, 0);
    ASSERT_TRUE(onDisk.setSetting(PlayerRecord::MUTE, "1"));
    ASSERT_TRUE(onDisk.setSetting("lang", "en"));

    PlayerRecord mine; // read before the other copy saved
    mine.addTry(2, 100);
    mine.addTry(7, 60);
    ASSERT_TRUE(mine.setSetting(PlayerRecord::FULLSCREEN, "1"));
    std::array<int, STAGE_COUNT> extraTries{};
    extraTries[2] = 1;
    extraTries[7] = 1;

    const PlayerRecord merged = PlayerRecord::merged(onDisk, mine, extraTries, {{PlayerRecord::FULLSCREEN, "1"}});
    EXPECT_EQ(merged.stage(2), (StageRecord{true, 150, 3}));
    EXPECT_EQ(merged.stage(7), (StageRecord{true, 60, 2}));
    EXPECT_EQ(merged.setting(PlayerRecord::MUTE), "1") << "the other copy's change stays";
    EXPECT_EQ(merged.setting(PlayerRecord::FULLSCREEN), "1");
    EXPECT_EQ(merged.setting("lang"), "en");
}

} // namespace
