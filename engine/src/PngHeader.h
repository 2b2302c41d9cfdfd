#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace cocos2d {

// Engine internal: a PNG file's pixel size, read from its first bytes (the
// signature and the IHDR chunk) without decoding the picture.
struct PngHeader {
    int width = 0; // pixels
    int height = 0;

    // Bytes this reader needs from the start of a file.
    static constexpr std::size_t SIZE = 24;

    // The size from a file's first `length` bytes; nothing when they are too
    // few, are not a PNG signature followed by an IHDR chunk, or state a side
    // of 0 or above 2^31 - 1 (the PNG limit).
    static std::optional<PngHeader> parse(const unsigned char* bytes, std::size_t length);
    // The same from the file at `file` (a full path); nothing when it cannot
    // be read.
    static std::optional<PngHeader> read(const std::string& file);
};

} // namespace cocos2d
