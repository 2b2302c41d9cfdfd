/*
 * Reads, writes and merges the player's record as line-based text: a header with the format
 * number, at most one line per stage, one line per setting, and a closing "end". read checks every
 * line into a scratch record that replaces the output only when the whole text passes, so a bad
 * file leaves the caller's record as it was. text writes the same form back, skipping stages at
 * their defaults. merged combines two copies stage by stage and lays changed settings on top.
 */
#include "base/PlayerRecord.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

constexpr int MAX_TRIES = 1000000000; // more than anyone plays; keeps the sum within an int
constexpr int MAX_WINDOW = 100000;    // window units

// Words of a line cut at single spaces; "" where two spaces meet.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = line.find(' ', start);
        // With no space left, npos - start serves as substr's count to the line's end; "a  b"
        // gives "a", "", "b", and "" gives one empty word.
        words.push_back(line.substr(start, space - start));
        if (space == std::string::npos) return words;
        start = space + 1;
    }
}

// A number of plain digits within 0..`highest`; no sign, no spaces, no
// leading zero but "0" itself.
bool readNumber(const std::string& word, int highest, int& value) {
    // Eleven or more digits are refused at once; ten digits still fit in the long long, and the
    // bound check below catches the large ones.
    if (word.empty() || word.size() > 10 || (word.size() > 1 && word[0] == '0')) return false;
    long long number = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    if (number > highest) return false;
    value = static_cast<int>(number);
    return true;
}

// Printable ASCII, tabs, or well-formed UTF-8 of two to four bytes.
bool isText(const std::string& line) {
    for (std::size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        if (lead < 0x80) {
            if ((lead < 0x20 && lead != '\t') || lead == 0x7F) return false;
            ++i;
            continue;
        }
        // The lead byte's high bits give the length: 110xxxxx two bytes, 1110xxxx three, 11110xxx
        // four; a lone continuation byte gives 0.
        const std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // 0xC0 and 0xC1 can only begin overlong forms, leads above 0xF4 go past U+10FFFF, and a
        // sequence must not run past the line's end.
        if (length == 0 || lead == 0xC0 || lead == 0xC1 || lead > 0xF4 || i + length > line.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

bool isKey(const std::string& word) {
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
}

// "stage" and "end" start the record's own lines: a setting of either name
// would be written back as one of them.
bool isSettingKey(const std::string& word) { return isKey(word) && word != "stage" && word != "end"; }

bool isFlag(const std::string& value) { return value == "0" || value == "1"; }

// A setting's line, without its end. A setting with no value is its key
// alone: a space after it would make the longest line a file may hold one
// longer when written back, and unreadable.
std::string settingLine(const std::string& key, const std::string& value) {
    return value.empty() ? key : key + ' ' + value;
}

// A stage line's words past "stage": its number and its three fields.
bool readStage(const std::vector<std::string>& words, int& index, StageRecord& stage, std::string& why) {
    int cleared = 0;
    // wordsOf keeps empty words, so a doubled space changes the count and fails here.
    if (words.size() != 8 || words[2] != "cleared" || words[4] != "best" || words[6] != "tries") {
        why = "a stage line is \"stage N cleared C best B tries T\"";
        return false;
    }
    if (!readNumber(words[1], RANDOM_STAGE, index)) {
        why = "stage \"" + words[1] + "\" does not exist";
        return false;
    }
    // cleared must be 0 or 1, and best may not pass STARTING_DRYNESS, the cap addTry keeps.
    if (!readNumber(words[3], 1, cleared) || !readNumber(words[5], STARTING_DRYNESS, stage.best) ||
        !readNumber(words[7], MAX_TRIES, stage.tries)) {
        why = "stage " + words[1] + " holds a value out of range";
        return false;
    }
    stage.cleared = cleared == 1;
    // A best needs a clear, a clear a try.
    if ((!stage.cleared && stage.best != 0) || (stage.cleared && stage.tries == 0)) {
        why = "stage " + words[1] + " contradicts itself";
        return false;
    }
    return true;
}

} // namespace

bool PlayerRecord::read(const std::string& text, PlayerRecord& record, std::string& why) {
    if (text.size() > MAX_SIZE) {
        why = "larger than a record can be";
        return false;
    }
    PlayerRecord read;
    // seen catches a stage written twice; stages the text leaves out stay at StageRecord's
    // defaults.
    std::array<bool, STAGE_COUNT> seen{};
    std::size_t start = 0;
    int lineNumber = 0;
    bool ended = false;
    while (start < text.size()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n', start);
        // Every line, the last one included, must end in a newline.
        if (newline == std::string::npos) {
            why = "cut short";
            return false;
        }
        std::string line = text.substr(start, newline - start);
        start = newline + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string at = "line " + std::to_string(lineNumber) + ": ";
        // Any line after "end", even an empty one, fails.
        if (ended) {
            why = at + "text after the end";
            return false;
        }
        if (line.size() > MAX_LINE) {
            why = at + "too long";
            return false;
        }
        if (!isText(line)) {
            why = at + "not text";
            return false;
        }
        const std::vector<std::string> words = wordsOf(line);
        if (lineNumber == 1) {
            int version = 0;
            if (words.size() != 2 || words[0] != HEADER || !readNumber(words[1], MAX_TRIES, version) || version < 1) {
                why = at + "no record's first line";
                return false;
            }
            // A lower format number is accepted and read by this version's rules.
            if (version > VERSION) {
                why = "written by a newer version (format " + words[1] + ")";
                return false;
            }
            continue;
        }
        if (line == "end") {
            ended = true;
        } else if (words[0] == "stage") {
            int index = 0;
            StageRecord stage;
            std::string stageWhy;
            if (!readStage(words, index, stage, stageWhy)) {
                why = at + stageWhy;
                return false;
            }
            if (seen[static_cast<std::size_t>(index)]) {
                why = at + "stage " + words[1] + " a second time";
                return false;
            }
            seen[static_cast<std::size_t>(index)] = true;
            read.stages_[static_cast<std::size_t>(index)] = stage;
        } else {
            // The value is everything after the key and its one space, inner spaces kept: "window
            // 800 600" gives "800 600", and a key alone gives "". An empty line gives an empty key
            // and fails below.
            const std::string value = line.size() > words[0].size() ? line.substr(words[0].size() + 1) : "";
            // A key repeated in the file is refused, as a repeated stage is.
            if (!isSettingKey(words[0]) || read.settings_.count(words[0]) != 0 || !isValidSetting(words[0], value)) {
                why = at + "no setting";
                return false;
            }
            read.settings_[words[0]] = value;
        }
    }
    if (!ended) {
        // No lines at all means the text was empty; otherwise the "end" line never came.
        why = lineNumber == 0 ? "empty" : "cut short";
        return false;
    }
    record = read;
    return true;
}

std::string PlayerRecord::text() const {
    std::string text = std::string(HEADER) + " " + std::to_string(VERSION) + "\n";
    for (std::size_t i = 0; i < stages_.size(); ++i) {
        const StageRecord& stage = stages_[i];
        // A stage equal to the default is left out, and read restores it as the default, so the
        // text reads back the same.
        if (stage == StageRecord{}) continue;
        text += "stage " + std::to_string(i) + " cleared " + (stage.cleared ? "1" : "0") + " best " +
                std::to_string(stage.best) + " tries " + std::to_string(stage.tries) + "\n";
    }
    for (const auto& [key, value] : settings_) text += settingLine(key, value) + '\n';
    return text + "end\n";
}

const StageRecord& PlayerRecord::stage(int stage) const {
    // A stage number out of range reads as an untouched record.
    static const StageRecord NONE;
    if (stage < 0 || stage >= STAGE_COUNT) return NONE;
    return stages_[static_cast<std::size_t>(stage)];
}

void PlayerRecord::addTry(int stage, int score) {
    if (stage < 0 || stage >= STAGE_COUNT) return;
    StageRecord& record = stages_[static_cast<std::size_t>(stage)];
    // Tries stop at MAX_TRIES; a score of 0 or less counts a try and nothing more.
    record.tries = std::min(record.tries + 1, MAX_TRIES);
    if (score <= 0) return;
    record.cleared = true;
    // The best is capped so the written record still reads back: a score of 250 over a best of 120
    // stores 200.
    record.best = std::max(record.best, std::min(score, STARTING_DRYNESS));
}

PlayerRecord PlayerRecord::merged(const PlayerRecord& base, const PlayerRecord& mine,
                                  const std::array<int, STAGE_COUNT>& extraTries,
                                  const std::map<std::string, std::string>& changedSettings) {
    PlayerRecord result = base;
    for (std::size_t i = 0; i < result.stages_.size(); ++i) {
        StageRecord& stage = result.stages_[i];
        const StageRecord& own = mine.stages_[i];
        stage.cleared = stage.cleared || own.cleared;
        stage.best = std::max(stage.best, own.best);
        // Tries add this copy's extra tries to base's, a negative count adding none, capped at
        // MAX_TRIES: base 5 with 3 extra gives 8.
        stage.tries = std::min(stage.tries + std::max(extraTries[i], 0), MAX_TRIES);
        // Never fewer than this copy has seen itself.
        stage.tries = std::max(stage.tries, own.tries);
    }
    // A changed setting overwrites base's value for that key; every other setting stays as base
    // has it.
    for (const auto& [key, value] : changedSettings) result.settings_[key] = value;
    return result;
}

std::string PlayerRecord::setting(const std::string& key) const {
    const auto found = settings_.find(key);
    // A missing key reads as "", the same as a key kept with no value.
    return found == settings_.end() ? std::string() : found->second;
}

bool PlayerRecord::setSetting(const std::string& key, const std::string& value) {
    if (!isSettingKey(key) || !isValidSetting(key, value)) return false;
    // What is kept must read back.
    if (settingLine(key, value).size() > MAX_LINE) return false;
    settings_[key] = value;
    return true;
}

bool PlayerRecord::isValidSetting(const std::string& key, const std::string& value) {
    if (key == MUTE || key == FULLSCREEN) return isFlag(value);
    if (key == WINDOW) {
        const std::vector<std::string> words = wordsOf(value);
        int width = 0;
        int height = 0;
        // Width and height are each 1 to MAX_WINDOW, two words with one space between: "1280 720"
        // passes; "1280  720" and "0 720" do not.
        return words.size() == 2 && readNumber(words[0], MAX_WINDOW, width) && width > 0 &&
               readNumber(words[1], MAX_WINDOW, height) && height > 0;
    }
    if (key == LANGUAGE) {
        // Only the form is checked here, 2 to 8 lowercase letters; fromName decides later whether
        // it names a known language.
        return value.size() >= 2 && value.size() <= 8 &&
               std::all_of(value.begin(), value.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    }
    // Another version's setting: any one line of text.
    return value.size() <= MAX_LINE && isText(value);
}
