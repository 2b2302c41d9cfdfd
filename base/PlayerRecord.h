#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <string>

#include "base/GameFacts.h"

// What one stage has seen of the player.
struct StageRecord {
    bool cleared = false; // reached the door once at least
    int best = 0;         // the best score at the door; 0 while never cleared
    int tries = 0;        // plays ended, cleared or not

    bool operator==(const StageRecord& other) const {
        return cleared == other.cleared && best == other.best && tries == other.tries;
    }
};

// The player's own record, the values and their text: every stage's record
// and the kept settings. A plain value; RecordFile keeps it on disk.
//
// The text, one entry a line, "\n" ends every line ("\r\n" read too):
//
//   puddlestep-record 1                    format version, always first
//   stage 4 cleared 1 best 187 tries 6     stages 0..30, each at most once;
//                                          stages never played have no line
//   mute 1                                 a setting: its key, one space, its value
//   window 1280 720
//   end                                    always last: a file cut short has none
//
// A setting whose key this version does not know is kept as it is and
// written back, so that a newer game's settings survive an older one.
class PlayerRecord {
public:
    static constexpr int VERSION = 1;
    static constexpr const char* HEADER = "puddlestep-record";
    // Larger files and longer lines are no record (bytes).
    static constexpr std::size_t MAX_SIZE = std::size_t{64} * 1024;
    static constexpr std::size_t MAX_LINE = 256;

    // The settings this version knows and what a value must look like; a
    // new kept setting is one row here (RecordFile reads and writes them).
    static constexpr const char* MUTE = "mute";             // 0 or 1
    static constexpr const char* FULLSCREEN = "fullscreen"; // 0 or 1
    static constexpr const char* WINDOW = "window";         // width height, window units
    // The language chosen with L: a name of 2 to 8 small letters ("ja",
    // "en"); a name this version does not speak is kept and not shown.
    static constexpr const char* LANGUAGE = "lang";

    // `text` read as a record into `record`; false and `why` ("line 3:
    // stage 31 does not exist") when it is none, `record` then untouched.
    static bool read(const std::string& text, PlayerRecord& record, std::string& why);
    std::string text() const;

    const StageRecord& stage(int stage) const;
    // One play of `stage` ended with `score` (0: ran dry).
    void addTry(int stage, int score);
    // What both know: cleared in either, the better best; the tries are
    // `base`'s plus the `extraTries` a stage has had since. Settings are
    // `base`'s with `changedSettings`' values over them.
    static PlayerRecord merged(const PlayerRecord& base, const PlayerRecord& mine,
                               const std::array<int, STAGE_COUNT>& extraTries,
                               const std::map<std::string, std::string>& changedSettings);

    // A setting's value, "" when not kept.
    std::string setting(const std::string& key) const;
    // Sets a value `isValidSetting` accepts; false (and nothing set) else.
    bool setSetting(const std::string& key, const std::string& value);
    static bool isValidSetting(const std::string& key, const std::string& value);
    const std::map<std::string, std::string>& settings() const { return settings_; }

    bool operator==(const PlayerRecord& other) const {
        return stages_ == other.stages_ && settings_ == other.settings_;
    }

private:
    std::array<StageRecord, STAGE_COUNT> stages_{};
    std::map<std::string, std::string> settings_;
};
