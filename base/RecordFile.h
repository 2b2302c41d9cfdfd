#pragma once
#include <array>
#include <map>
#include <string>

#include "base/GameFacts.h"
#include "base/PlayerRecord.h"

// The player's record kept in a folder, as `record.txt` (PlayerRecord's
// text), so that nothing is ever lost:
// - every save replaces the file whole, through the engine's safe write
//   (a temporary file on disk first, then renamed over the old one);
// - a file that is no record (cut short, corrupt, from a newer version, a
//   folder in its place) is renamed aside as
//   `record.txt.unreadable-<UTC time>`, never deleted; one line says so and
//   play goes on from an empty record;
// - a record that is there but cannot be read (another user's, no read
//   permission, an I/O error) is probably a good one: it is left alone and
//   nothing is saved for the rest of the run, as when a file that is no
//   record cannot be renamed; one line says why and what gives it back;
// - a folder that can not be written costs one line per start;
// - in every case play goes on with the record in memory, which the boards
//   and results of the run show;
// - copies of the game running at once take turns through `record.lock`
//   and each merges what the file holds into its save: no copy loses
//   another's clear, best or tries.
// Until `open`, and after `keepNothing`, nothing is kept or shown.
class RecordFile {
public:
    static constexpr const char* FILE_NAME = "record.txt";
    static constexpr const char* LOCK_NAME = "record.lock";

    // The record the running game keeps and shows.
    static RecordFile& current();

    // Keeps the record in `folder` (UTF-8, made if missing), reading what it
    // holds.
    void open(const std::string& folder);
    // Keeps and shows nothing, as before `open`.
    void keepNothing();
    bool isKeeping() const { return keeping_; }

    const PlayerRecord& record() const { return record_; }
    const StageRecord& stage(int stage) const { return record_.stage(stage); }
    // One play of `stage` ended with `score`; saved at once. Returns the
    // stage's record from before.
    StageRecord addTry(int stage, int score);
    // Sets a kept setting and saves when it changed.
    void setSetting(const std::string& key, const std::string& value);
    // Writes the record, merged with what the file holds now; false when it
    // could not (said once per start). A file it could neither read nor set
    // aside is never written over.
    bool save();

    // The file's path ("" when keeping nothing).
    std::string path() const;

private:
    // What reading the file found.
    enum class Read {
        RECORD,    // a record, now in `record`
        NO_FILE,   // none yet: a first start
        SET_ASIDE, // no record; renamed aside, its name free for a new one
        NOT_READ,  // there, but neither read nor set aside: saving is off
    };
    // Reads the file into `record`; a file that is no record is set aside,
    // and anything but a record or no file costs one line. Holds no lock:
    // the caller does.
    Read readFile(PlayerRecord& record);
    Read setAside(const std::string& why);
    // Turns saving off for the run, saying `what` and `todo` in one line.
    Read stopSaving(const std::string& what, const std::string& todo);
    void complainOnce(const std::string& what);

    bool keeping_ = false;
    bool saving_ = false; // false for the run once the file may not be written over
    bool complained_ = false;
    std::string folder_; // ends in a separator
    PlayerRecord record_;
    // What this copy has added since its last save: tries by stage, settings.
    std::array<int, STAGE_COUNT> unsavedTries_{};
    std::map<std::string, std::string> changedSettings_;
};
