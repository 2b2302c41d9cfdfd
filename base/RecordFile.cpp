/*
 * Keeps the player's record in one file, shared with other running copies that take turns through
 * a lock file. open resets all state, then reads the file under the lock into memory. addTry and
 * setSetting change that record, count the change in unsavedTries_ or changedSettings_, and call
 * save. save locks, removes leftover temporaries, rereads the file, merges it with this copy's
 * changes and writes the result whole. readFile renames a bad file aside or turns saving off, and
 * complained_ holds logging to one line per open.
 */
#include "base/RecordFile.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/Common.h"
#include "cocos2d/FileLock.h"

namespace fs = std::filesystem;

namespace {

// "20261213-174012", UTC: when a file was set aside.
std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
#ifdef _WIN32
    gmtime_s(&parts, &now);
#else
    gmtime_r(&now, &parts);
#endif
    char text[32] = {};
    // The format yields 15 characters, well inside the 32-byte buffer.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// `path` in double quotes, as a shell reads it in a command the player
// copies from a line.
std::string shellQuoted(const std::string& path) {
    std::string text = "\"";
    for (const char c : path) {
        // A POSIX shell still reads these four specially inside double quotes, so each gets a
        // backslash: a$b becomes "a\$b".
        if (c == '"' || c == '\\' || c == '$' || c == '`') text += '\\';
        text += c;
    }
    return text + "\"";
}

bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::u8path(path), error);
}

// Temporary files of saves that a crash cut short ("record.txt.<pid>.tmp").
// Only called under the lock, when no copy is writing one.
void removeLeftovers(const std::string& folder) {
    const std::string prefix = std::string(RecordFile::FILE_NAME) + ".";
    std::error_code error;
    for (fs::directory_iterator entry(fs::u8path(folder), error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().u8string();
        // A starts-with check plus a .tmp ending: record.txt.1234.tmp is removed, while record.txt
        // and the unreadable-<time> files are kept.
        if (name.rfind(prefix, 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) {
            std::error_code ignored;
            fs::remove(entry->path(), ignored);
        }
    }
}

} // namespace

RecordFile& RecordFile::current() {
    static RecordFile record;
    return record;
}

std::string RecordFile::path() const { return keeping_ ? folder_ + FILE_NAME : std::string(); }

void RecordFile::open(const std::string& folder) {
    *this = RecordFile();
    // Because of the reset just before, saving is on again and complained_ is cleared, so each
    // open may log one line of its own.
    keeping_ = true;
    saving_ = true;
    folder_ = folder;
    // path() appends the file name directly, so the folder must end in a separator.
    if (!folder_.empty() && folder_.back() != '/' && folder_.back() != '\\') folder_ += '/';
    std::error_code error;
    fs::create_directories(fs::u8path(folder_), error);
    // Read under the lock: a copy setting a broken file aside while another
    // writes would set aside the good one.
    const cocos2d::FileLock lock(folder_ + LOCK_NAME);
    // Read into a temporary so that record_ is replaced only by a whole record.
    PlayerRecord read;
    if (readFile(read) == Read::RECORD) record_ = read;
}

void RecordFile::keepNothing() { *this = RecordFile(); }

RecordFile::Read RecordFile::readFile(PlayerRecord& record) {
    using Status = cocos2d::FileUtils::ReadStatus;
    const std::string file = path();
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    const cocos2d::FileUtils::FileRead read = files->readPlayerFile(file, PlayerRecord::MAX_SIZE);
    const std::string cannotRead = "cannot read \"" + file + "\"";
    switch (read.status) {
    case Status::READ:
        break;
    case Status::MISSING:
        return Read::NO_FILE;
    case Status::NOT_A_FILE:
        return setAside("no regular file");
    case Status::TOO_LARGE:
        return setAside("larger than a record can be");
    case Status::DENIED: {
        // Most often what one start of the game as root left behind: the
        // player's own record, which its owner can hand back.
        const std::string owner = files->getFileOwner(file);
        const std::string player = files->getUserName();
        // Without both names no chown hint can be given, so a general one is.
        if (owner.empty() || player.empty()) {
            return stopSaving(cannotRead + " (" + read.error + ")", "to save again, let your user read and write it");
        }
        // A file owned by someone else gets a chown hint; the player's own unreadable file gets a
        // chmod hint.
        if (owner != player) {
            return stopSaving(cannotRead + " (it belongs to " + owner + ": " + read.error + ")",
                              "to give it back: sudo chown " + player + " " + shellQuoted(file));
        }
        return stopSaving(cannotRead + " (" + read.error + ")",
                          "to let the game read it: chmod u+rw " + shellQuoted(file));
    }
    case Status::IO_ERROR:
        return stopSaving(cannotRead + " (" + read.error + ")",
                          "the disk failed to read it: copy it somewhere safe and check the disk");
    case Status::FAILED:
        return stopSaving(cannotRead + " (" + read.error + ")",
                          "to save again, make it a file you can read or move it away");
    }
    std::string why;
    // Bytes that parse to no record are set aside; PlayerRecord::read leaves `record` untouched
    // then.
    if (PlayerRecord::read(read.bytes, record, why)) return Read::RECORD;
    return setAside(why);
}

RecordFile::Read RecordFile::setAside(const std::string& why) {
    const std::string file = path();
    const std::string stem = file + ".unreadable-" + timestamp();
    std::string aside = stem;
    // If the stem is taken, stem-2, stem-3 and so on are tried; after stem-999 the loop stops and
    // the rename is attempted on that name anyway.
    for (int n = 2; exists(aside) && n < 1000; ++n) aside = stem + "-" + std::to_string(n);
    if (!cocos2d::FileUtils::getInstance()->renameFile(file, aside)) {
        // Saving over a file nobody could keep aside would lose it.
        return stopSaving("\"" + file + "\" is no record (" + why + ") and can not be renamed",
                          "to save again, move it away");
    }
    cocos2d::log("RecordFile: \"%s\" is no record (%s); kept as \"%s\", play goes on from an empty record",
                 file.c_str(), why.c_str(), aside.c_str());
    return Read::SET_ASIDE;
}

RecordFile::Read RecordFile::stopSaving(const std::string& what, const std::string& todo) {
    saving_ = false;
    // complained_ is shared with complainOnce, so one open logs at most one line whichever way it
    // fails.
    if (!complained_) {
        complained_ = true;
        cocos2d::log("RecordFile: %s; play goes on, nothing saved over it this run; %s", what.c_str(), todo.c_str());
    }
    // NOT_READ tells save not to write over the file.
    return Read::NOT_READ;
}

void RecordFile::complainOnce(const std::string& what) {
    if (complained_) return;
    complained_ = true;
    cocos2d::log("RecordFile: %s; play goes on, nothing kept until it can be written", what.c_str());
}

StageRecord RecordFile::addTry(int stage, int score) {
    // Taken before the change, so the caller can show the best from before this try.
    const StageRecord before = record_.stage(stage);
    if (!keeping_ || stage < 0 || stage >= STAGE_COUNT) return before;
    record_.addTry(stage, score);
    // Counted apart so the merge adds this copy's tries to the file's count: a file holding 8
    // after another copy saved, plus 1 here, gives 9.
    ++unsavedTries_[static_cast<std::size_t>(stage)];
    save();
    return before;
}

void RecordFile::setSetting(const std::string& key, const std::string& value) {
    // Unchanged values, and values setSetting rejects, cost no save.
    if (!keeping_ || record_.setting(key) == value) return;
    if (!record_.setSetting(key, value)) return;
    changedSettings_[key] = value;
    save();
}

bool RecordFile::save() {
    // Once saving_ is off, nothing is written again until the next open.
    if (!keeping_ || !saving_) return false;
    const cocos2d::FileLock lock(folder_ + LOCK_NAME);
    if (!lock.locked()) {
        complainOnce("cannot write in \"" + folder_ + "\" (" + LOCK_NAME + ": " + lock.error() + ")");
        return false;
    }
    // Under the lock no other copy is between writing and renaming its temporary, so any found is
    // left over.
    removeLeftovers(folder_);
    // What another copy saved meanwhile is merged in, not written over; and
    // what could not be read is not written over either.
    PlayerRecord onDisk;
    // On NO_FILE or SET_ASIDE onDisk stays empty, so clears and bests come from record_ and tries
    // from unsavedTries_ alone.
    if (readFile(onDisk) == Read::NOT_READ) return false;
    const PlayerRecord merged = PlayerRecord::merged(onDisk, record_, unsavedTries_, changedSettings_);
    std::string error;
    if (!cocos2d::FileUtils::getInstance()->writeStringToFile(merged.text(), path(), &error)) {
        // The counters are kept, so a later save still adds these tries and settings.
        complainOnce(error);
        return false;
    }
    // Adopting the merge brings in what other copies saved; the counters reset because the file
    // now holds them.
    record_ = merged;
    unsavedTries_.fill(0);
    changedSettings_.clear();
    return true;
}
