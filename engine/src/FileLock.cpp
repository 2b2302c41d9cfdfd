/*
 * Holds an exclusive lock on a file, creating the file if it is absent, for as long as the object
 * lives. The constructor waits until the lock is granted. On failure it leaves handle_ at INVALID
 * and stores the system's message in error_. A move hands the handle over and sets the source to
 * INVALID, so only one object ever releases it.
 */
#include "cocos2d/FileLock.h"

#include <filesystem>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace cocos2d {

FileLock::FileLock(const std::string& fullPath) {
#ifdef _WIN32
    const std::wstring wide = std::filesystem::u8path(fullPath).wstring();
    // Sharing read and write lets other handles open the file; the exclusion comes from the lock.
    // OPEN_ALWAYS creates the file when it is absent.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = std::system_category().message(static_cast<int>(GetLastError()));
        return;
    }
    OVERLAPPED whole{};
    // The zeroed OVERLAPPED sets offset 0, so one byte at the file's start is locked. Without
    // LOCKFILE_FAIL_IMMEDIATELY the call waits.
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole) == 0) {
        error_ = std::system_category().message(static_cast<int>(GetLastError()));
        CloseHandle(file);
        return;
    }
    handle_ = reinterpret_cast<long long>(file);
#else
    const int fd = ::open(fullPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error_ = std::generic_category().message(errno);
        return;
    }
    int result = 0;
    do {
        // A signal that interrupts the wait gives EINTR, and the lock is asked for again.
        result = ::flock(fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        error_ = std::generic_category().message(errno);
        ::close(fd);
        return;
    }
    handle_ = fd;
#endif
}

FileLock::~FileLock() { release(); }

FileLock::FileLock(FileLock&& other) noexcept
    : handle_(std::exchange(other.handle_, INVALID)),
      error_(std::move(other.error_)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // Any lock this object holds is let go before it takes the other's.
        release();
        handle_ = std::exchange(other.handle_, INVALID);
        error_ = std::move(other.error_);
    }
    return *this;
}

void FileLock::release() {
    // A second release, or a release after a failed lock, does nothing.
    if (handle_ == INVALID) return;
#ifdef _WIN32
    HANDLE file = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED whole{};
    UnlockFileEx(file, 0, 1, 0, &whole);
    CloseHandle(file);
#else
    // Closing lets go of the lock.
    ::close(static_cast<int>(handle_));
#endif
    handle_ = INVALID;
}

} // namespace cocos2d
