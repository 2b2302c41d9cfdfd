#include "base/RecordFile.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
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
    keeping_ = true;
    folder_ = folder;
    if (!folder_.empty() && folder_.back() != '/' && folder_.back() != '\\') folder_ += '/';
    std::error_code error;
    fs::create_directories(fs::u8path(folder_), error);
    // Read under the lock: a copy setting a broken file aside while another
    // writes would set aside the good one.
    const cocos2d::FileLock lock(folder_ + LOCK_NAME);
    PlayerRecord read;
    if (readFile(read)) record_ = read;
}

void RecordFile::keepNothing() { *this = RecordFile(); }

bool RecordFile::readFile(PlayerRecord& record) {
    const std::string file = path();
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    const long long size = files->getFileSize(file);
    if (size < 0) {
        // No file yet, or no file at all: a first start.
        if (exists(file)) setAside("no regular file");
        return !exists(file);
    }
    if (size > static_cast<long long>(PlayerRecord::MAX_SIZE)) {
        setAside("larger than a record can be");
        return false;
    }
    std::ifstream in(fs::u8path(file), std::ios::binary);
    if (!in) {
        complainOnce("cannot read \"" + file + "\"");
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    if (PlayerRecord::read(text, record, why)) return true;
    setAside(why);
    return false;
}

void RecordFile::setAside(const std::string& why) {
    const std::string file = path();
    const std::string stem = file + ".unreadable-" + timestamp();
    std::string aside = stem;
    for (int n = 2; exists(aside) && n < 1000; ++n) aside = stem + "-" + std::to_string(n);
    if (cocos2d::FileUtils::getInstance()->renameFile(file, aside)) {
        cocos2d::log("RecordFile: \"%s\" is no record (%s); kept as \"%s\", play goes on from an empty record",
                     file.c_str(), why.c_str(), aside.c_str());
    } else {
        cocos2d::log("RecordFile: \"%s\" is no record (%s) and can not be renamed; play goes on from an empty "
                     "record, nothing saved over it",
                     file.c_str(), why.c_str());
        // Saving over a file nobody could keep aside would lose it.
        keeping_ = false;
        complained_ = true;
    }
}

void RecordFile::complainOnce(const std::string& what) {
    if (complained_) return;
    complained_ = true;
    cocos2d::log("RecordFile: %s; play goes on, nothing kept until it can be written", what.c_str());
}

StageRecord RecordFile::addTry(int stage, int score) {
    const StageRecord before = record_.stage(stage);
    if (!keeping_ || stage < 0 || stage >= STAGE_COUNT) return before;
    record_.addTry(stage, score);
    ++unsavedTries_[static_cast<std::size_t>(stage)];
    save();
    return before;
}

void RecordFile::setSetting(const std::string& key, const std::string& value) {
    if (!keeping_ || record_.setting(key) == value) return;
    if (!record_.setSetting(key, value)) return;
    changedSettings_[key] = value;
    save();
}

bool RecordFile::save() {
    if (!keeping_) return false;
    const cocos2d::FileLock lock(folder_ + LOCK_NAME);
    if (!lock.locked()) {
        complainOnce("cannot write in \"" + folder_ + "\"");
        return false;
    }
    removeLeftovers(folder_);
    // What another copy saved meanwhile is merged in, not written over.
    PlayerRecord onDisk;
    if (!readFile(onDisk)) {
        if (!keeping_) return false;
        onDisk = PlayerRecord();
    }
    const PlayerRecord merged = PlayerRecord::merged(onDisk, record_, unsavedTries_, changedSettings_);
    std::string error;
    if (!cocos2d::FileUtils::getInstance()->writeStringToFile(merged.text(), path(), &error)) {
        complainOnce(error);
        return false;
    }
    record_ = merged;
    unsavedTries_.fill(0);
    changedSettings_.clear();
    return true;
}
