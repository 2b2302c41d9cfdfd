#pragma once
// What the data-file fuzz targets share: a throw-away resource folder made
// once per process, into which each input is written as the data file under
// test; a silent log (the readers report every fault they meet, and writing
// those lines would cost most of the time); and freeing every engine object
// an input built before the next one runs.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "cocos2d.h"

#include "ResourceFolder.h"

namespace testsupport {

// A broken invariant: libFuzzer keeps the input that led here.
[[noreturn]] inline void fuzzCheckFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(condition)                                                                                          \
    ((condition) ? static_cast<void>(0) : ::testsupport::fuzzCheckFailed(#condition, __FILE__, __LINE__))

class FuzzEnvironment {
public:
    // The process's one environment, set up on first use.
    static FuzzEnvironment& get() {
        static FuzzEnvironment environment;
        return environment;
    }

    // Replaces the resource `relativePath` with the bytes of one input.
    void write(const std::string& relativePath, const std::uint8_t* data, std::size_t size) const {
        write(relativePath, std::string(reinterpret_cast<const char*>(data), size));
    }
    void write(const std::string& relativePath, const std::string& content) const {
        FUZZ_CHECK(folder_.write(relativePath, content));
    }

    // Takes the resource `relativePath` away: a missing file.
    void remove(const std::string& relativePath) const {
        std::error_code ignored;
        std::filesystem::remove(folder_.file(relativePath), ignored);
    }

    // One small picture under each of `names`, so that data naming them goes
    // through decoding and sprites with textures, not only the missing-image
    // path that every other name takes.
    void addImages(const std::vector<std::string>& names) const { folder_.addImages(names); }

    // Frees what one input built: the autoreleased objects and, with them,
    // their node trees; then the textures and the cache's memory of which
    // names it reported, so every input starts from the same state.
    static void releaseAll() {
        cocos2d::AutoreleasePool::getInstance().clear();
        cocos2d::TextureCache::getInstance().removeAllTextures();
    }

    ~FuzzEnvironment() {
        releaseAll();
        cocos2d::Director::destroyInstance();
        cocos2d::setLogSink(nullptr);
    }

    FuzzEnvironment(const FuzzEnvironment&) = delete;
    FuzzEnvironment& operator=(const FuzzEnvironment&) = delete;

private:
    FuzzEnvironment() : folder_(scratchFolder()) {
        // Built before this object is complete, so that they outlive it at exit.
        cocos2d::AutoreleasePool::getInstance();
        cocos2d::TextureCache::getInstance();
        cocos2d::FileUtils::getInstance()->setResourceRoot(folder_.path());
        cocos2d::setLogSink([](const std::string&) {});
    }

    // Every input is written as a file and read back several times: a folder
    // in memory runs about three times as many inputs per second as one on
    // disk.
    static std::filesystem::path scratchFolder() {
        const char* const inMemory = "/dev/shm";
        std::error_code error;
        if (std::filesystem::is_directory(inMemory, error) && ::access(inMemory, W_OK) == 0) return inMemory;
        return std::filesystem::temp_directory_path();
    }

    ResourceFolder folder_; // the resource folder until the environment goes
};

// The lines every input is read at: the first two, one far past any end,
// one before the start, and one the input picks with its first byte.
inline std::vector<int> lineIndexes(const std::uint8_t* data, std::size_t size) {
    std::vector<int> indexes = {0, 1, INT_MAX, -1};
    if (size > 0) indexes.push_back(data[0]);
    return indexes;
}

} // namespace testsupport
