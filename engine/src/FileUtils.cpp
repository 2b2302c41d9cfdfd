#include "cocos2d/FileUtils.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include "cocos2d/Log.h"

namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__
// In a browser the files live in memory; the page mounts the player's folder
// on the site's own storage (IndexedDB) and loads it before the program
// starts. A change reaches that storage only when it is written back, which
// runs in the background: one write-back at a time (two at once would each
// do the whole work), and one asked for meanwhile runs after it, taking
// every change up to then. Without that storage nothing is mounted to write,
// and the write-back ends at once.
// clang-format off
EM_JS(void, writeBackToPageStorage, (), {
    var state = Module.writeBack || (Module.writeBack = { running: false, again: false, failed: false });
    function run() {
        state.running = true;
        state.again = false;
        FS.syncfs(false, function(error) {
            if (error && !state.failed) {
                state.failed = true;
                err("FileUtils: the browser's storage refused the player's files (" + error +
                    "); play goes on, kept until the page is closed");
            }
            state.running = false;
            if (state.again) run();
        });
    }
    if (state.running) {
        state.again = true;
    } else {
        run();
    }
});
// clang-format on
#endif

namespace cocos2d {

namespace {
// Paths travel through the engine as UTF-8 strings (SDL takes them so on
// every platform); these two are the only crossings into std::filesystem,
// whose narrow strings on Windows are in the ANSI code page instead.
fs::path toPath(const std::string& utf8) { return fs::u8path(utf8); }
std::string toUtf8(const fs::path& path) { return path.u8string(); }

bool isDirectory(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(toPath(path), error);
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(toPath(path), error);
}

// The running program's own file, or an empty path when it cannot be told.
fs::path executablePath() {
#ifdef _WIN32
    // The wide name: a folder named in any script survives, as it would not
    // through the ANSI code page. A name longer than the buffer is cut and
    // reported as a full buffer, so the buffer grows until it fits.
    std::wstring name(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return fs::path(name);
        }
        if (name.size() >= 32768) return {}; // past the longest path Windows allows
        name.resize(name.size() * 2);
    }
#else
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable;
#endif
}
#ifdef _WIN32
std::string lastError() { return std::system_category().message(static_cast<int>(GetLastError())); }
#else
std::string lastErrorOf(int error) { return std::system_category().message(error); }
std::string lastError() { return lastErrorOf(errno); }

// Writes all of `data` to `fd`, through interrupted and partial writes.
bool writeAll(int fd, const std::string& data) {
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t count = ::write(fd, data.data() + written, data.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}
#endif

// A temporary name beside `fullPath`, one per process: two copies of the
// game never write into each other's temporary file.
std::string temporaryNameFor(const std::string& fullPath) {
#ifdef _WIN32
    const unsigned long process = GetCurrentProcessId();
#else
    const unsigned long process = static_cast<unsigned long>(::getpid());
#endif
    return fullPath + "." + std::to_string(process) + ".tmp";
}

bool fail(std::string* error, const std::string& what) {
    if (error != nullptr) *error = what;
    return false;
}

// Where files are on disk the change is kept already.
void writeBack() {
#ifdef __EMSCRIPTEN__
    writeBackToPageStorage();
#endif
}
} // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

std::vector<std::string> FileUtils::candidateRoots() const {
    if (resolved_ && !root_.empty()) return {root_};
#ifdef __EMSCRIPTEN__
    // The page unpacks the resources there before the program starts.
    return {"/resources"};
#endif
    const fs::path executable = executablePath();
    if (executable.empty()) return {};
    const fs::path folder = executable.parent_path();
    // The build tree and the Windows folder keep `resources` beside the
    // program; an installed game finds its data under the prefix's share
    // folder.
    return {toUtf8(folder / "resources"),
            toUtf8((folder / ".." / "share" / "puddlestep" / "resources").lexically_normal())};
}

const std::string& FileUtils::getResourceRoot() {
    if (!resolved_) {
        root_.clear();
        for (const std::string& candidate : candidateRoots()) {
            if (isDirectory(candidate)) {
                root_ = candidate;
                break;
            }
        }
        resolved_ = true;
    }
    return root_;
}

void FileUtils::setResourceRoot(const std::string& folder) {
    // "" goes back to the automatic lookup.
    root_ = folder;
    resolved_ = !folder.empty();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) {
    if (filename.empty()) return {};
    if (toPath(filename).is_absolute()) return isRegularFile(filename) ? filename : std::string();
    const std::string& root = getResourceRoot();
    if (root.empty()) return {};
    for (const std::string& folder : searchPaths_) {
        std::string path = toUtf8(toPath(root) / toPath(folder) / toPath(filename));
        if (isRegularFile(path)) return path;
    }
    return {};
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    searchPaths_ = searchPaths.empty() ? std::vector<std::string>{""} : searchPaths;
}

bool FileUtils::isFileExist(const std::string& filename) { return !fullPathForFilename(filename).empty(); }

std::string FileUtils::getStringFromFile(const std::string& filename) {
    std::string path = fullPathForFilename(filename);
    std::ifstream in(toPath(path), std::ios::binary);
    if (path.empty() || !in) {
        log("cocos2d: cannot read \"%s\"", filename.c_str());
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace cocos2d

namespace cocos2d {

std::string FileUtils::getWritablePath() {
    if (!writable_.empty()) return writable_;
    // An empty organisation: the folder is named after the game alone.
    char* prefPath = SDL_GetPrefPath("", "puddlestep");
    if (prefPath == nullptr) return {};
    writable_ = prefPath;
    SDL_free(prefPath);
    return writable_;
}

void FileUtils::setWritablePath(const std::string& folder) {
    writable_ = folder;
    if (!writable_.empty() && writable_.back() != '/' && writable_.back() != '\\') writable_ += '/';
}

long long FileUtils::getFileSize(const std::string& fullPath) {
    std::error_code error;
    const fs::path path = toPath(fullPath);
    if (!fs::is_regular_file(path, error)) return -1;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? -1 : static_cast<long long>(size);
}

bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) {
    std::error_code error;
    if (fs::exists(toPath(newFullPath), error)) return false;
    fs::rename(toPath(oldFullPath), toPath(newFullPath), error);
    if (error) return false;
    writeBack();
    return true;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath, std::string* error) {
    const std::string temporary = temporaryNameFor(fullPath);
#ifdef _WIN32
    const std::wstring wideTemporary = toPath(temporary).wstring();
    const std::wstring wideTarget = toPath(fullPath).wstring();
    HANDLE file =
        CreateFileW(wideTemporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return fail(error, "cannot create \"" + temporary + "\": " + lastError());
    std::size_t written = 0;
    bool ok = true;
    while (ok && written < data.size()) {
        DWORD count = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - written, 1u << 20));
        ok = WriteFile(file, data.data() + written, chunk, &count, nullptr) != 0 && count > 0;
        written += count;
    }
    // The bytes reach the disk before the name does.
    ok = ok && FlushFileBuffers(file) != 0;
    const std::string writeError = ok ? std::string() : lastError();
    CloseHandle(file);
    if (!ok) {
        DeleteFileW(wideTemporary.c_str());
        return fail(error, "cannot write \"" + temporary + "\": " + writeError);
    }
    // Replaces in one step; WRITE_THROUGH returns once the rename is on disk.
    if (MoveFileExW(wideTemporary.c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ==
        0) {
        const std::string moveError = lastError();
        DeleteFileW(wideTemporary.c_str());
        return fail(error, "cannot replace \"" + fullPath + "\": " + moveError);
    }
    return true;
#else
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot create \"" + temporary + "\": " + lastError());
    // The bytes reach the disk before the name does: a rename that lands
    // first could leave the new name on an empty file after a power cut.
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    std::string writeError = ok ? std::string() : lastError();
    if (::close(fd) != 0 && ok) {
        ok = false;
        writeError = lastError();
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return fail(error, "cannot write \"" + temporary + "\": " + writeError);
    }
    if (::rename(temporary.c_str(), fullPath.c_str()) != 0) {
        const std::string renameError = lastError();
        ::unlink(temporary.c_str());
        return fail(error, "cannot replace \"" + fullPath + "\": " + renameError);
    }
    // The rename is an entry of the folder: the folder reaches the disk too.
    const std::string folder = toUtf8(toPath(fullPath).parent_path());
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    writeBack();
    return true;
#endif
}

} // namespace cocos2d

// --- reading the player's files and naming their owners ---------------------

namespace cocos2d {

namespace {
// Read in pieces of this many bytes: a file claiming a size of 0 (as the
// system's own files do) is read to its end all the same.
constexpr std::size_t READ_PIECE = std::size_t{64} * 1024;

FileUtils::FileRead readFailed(FileUtils::ReadStatus status, const std::string& error) {
    FileUtils::FileRead result;
    result.status = status;
    result.error = error;
    return result;
}
} // namespace

#ifdef _WIN32

FileUtils::FileRead FileUtils::readPlayerFile(const std::string& fullPath, std::size_t maxBytes) {
    std::error_code error;
    const fs::file_status status = fs::status(toPath(fullPath), error);
    if (status.type() == fs::file_type::not_found) return readFailed(ReadStatus::MISSING, "");
    if (error) return readFailed(ReadStatus::FAILED, error.message());
    if (!fs::is_regular_file(status)) return readFailed(ReadStatus::NOT_A_FILE, "");
    std::ifstream in(toPath(fullPath), std::ios::binary);
    if (!in) return readFailed(ReadStatus::FAILED, "it would not open");
    FileRead result;
    std::vector<char> piece(READ_PIECE);
    while (result.bytes.size() <= maxBytes) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        if (in.bad()) return readFailed(ReadStatus::FAILED, "a read failed part way");
        result.bytes.append(piece.data(), static_cast<std::size_t>(in.gcount()));
        if (!in) break; // its end
    }
    if (result.bytes.size() > maxBytes) return readFailed(ReadStatus::TOO_LARGE, "");
    result.status = ReadStatus::READ;
    return result;
}

#else

namespace {
FileUtils::FileRead readFailedWith(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: // a file where a folder on the way should be: nothing there either
        return readFailed(FileUtils::ReadStatus::MISSING, "");
    case EACCES:
    case EPERM:
        return readFailed(FileUtils::ReadStatus::DENIED, lastErrorOf(error));
    case EIO:
        return readFailed(FileUtils::ReadStatus::IO_ERROR, lastErrorOf(error));
    default:
        return readFailed(FileUtils::ReadStatus::FAILED, lastErrorOf(error));
    }
}
} // namespace

FileUtils::FileRead FileUtils::readPlayerFile(const std::string& fullPath, std::size_t maxBytes) {
    // Looked at before it is opened: opening a named pipe would wait for a
    // writer, and a socket does not open at all.
    struct stat info {};
    if (::stat(fullPath.c_str(), &info) != 0) return readFailedWith(errno);
    if (!S_ISREG(info.st_mode)) return readFailed(ReadStatus::NOT_A_FILE, "");
    // Never waits, should a pipe have taken the name since.
    const int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return readFailedWith(errno);
    FileRead result;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return readFailed(ReadStatus::NOT_A_FILE, "");
    }
    std::vector<char> piece(READ_PIECE);
    while (result.bytes.size() <= maxBytes) {
        const ssize_t count = ::read(fd, piece.data(), piece.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            const int error = errno;
            ::close(fd);
            return readFailedWith(error);
        }
        if (count == 0) break;
        result.bytes.append(piece.data(), static_cast<std::size_t>(count));
    }
    ::close(fd);
    if (result.bytes.size() > maxBytes) return readFailed(ReadStatus::TOO_LARGE, "");
    result.status = ReadStatus::READ;
    return result;
}

#endif

#if defined(_WIN32) || defined(__EMSCRIPTEN__)

// Windows names owners by security identifiers, and a browser's files have
// none: the messages that use these say what to do without a name.
std::string FileUtils::getFileOwner(const std::string& /*fullPath*/) { return {}; }
std::string FileUtils::getUserName() { return {}; }

#else

namespace {
std::string nameOfUser(uid_t user) {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < std::size_t{1024} * 1024) {
        buffer.resize(buffer.size() * 2);
    }
    if (error == 0 && found != nullptr && found->pw_name != nullptr && found->pw_name[0] != '\0') {
        return found->pw_name;
    }
    // chown takes the number as well as a name.
    return std::to_string(user);
}
} // namespace

std::string FileUtils::getFileOwner(const std::string& fullPath) {
    struct stat info {};
    if (::stat(fullPath.c_str(), &info) != 0) return {};
    return nameOfUser(info.st_uid);
}

std::string FileUtils::getUserName() { return nameOfUser(::geteuid()); }

#endif

} // namespace cocos2d
