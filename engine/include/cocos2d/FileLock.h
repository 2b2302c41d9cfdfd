#pragma once
#include <string>

namespace cocos2d {

// An exclusive lock on a file, held for the object's life, that other
// processes taking the same lock wait for: two copies of the game running at
// once take turns at the player's files. The lock file is made if missing
// and stays (an empty file beside what it guards). The system lets go of the
// lock when the process ends, however it ends, so a killed copy never leaves
// the others waiting. Move-only.
class FileLock {
public:
    // Waits until the lock on `fullPath` (UTF-8) is this process's.
    explicit FileLock(const std::string& fullPath);
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when the lock file could not be made or locked (a read-only
    // folder): nothing is held then.
    bool locked() const { return handle_ != INVALID; }
    // Why the lock was not taken, in the system's words ("Is a directory");
    // "" while locked.
    const std::string& error() const { return error_; }

private:
    void release();
    // A file descriptor, or a Windows handle's bits.
    static constexpr long long INVALID = -1;
    long long handle_ = INVALID;
    std::string error_;
};

} // namespace cocos2d
