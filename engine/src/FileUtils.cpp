#include "cocos2d/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "cocos2d/Log.h"

namespace fs = std::filesystem;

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
