/*
 * Reads a PNG's pixel width and height from the file's first 24 bytes without decoding the
 * picture. read pulls those bytes through SDL's file reader, and parse checks the signature and
 * the IHDR chunk header before returning both sides.
 */
#include "PngHeader.h"

#include <SDL_rwops.h>

#include <cstdint>
#include <cstring>

namespace cocos2d {

namespace {

const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const std::uint32_t IHDR_LENGTH = 13; // bytes of the chunk's data
// The largest value a 32-bit int holds, so the static_cast to int below never wraps.
const std::uint32_t MAX_SIDE = 0x7fffffffu;

// PNG stores integers big-endian: the bytes 00 00 01 E0 read as 480.
std::uint32_t bigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

} // namespace

std::optional<PngHeader> PngHeader::parse(const unsigned char* bytes, std::size_t length) {
    if (bytes == nullptr || length < SIZE) return std::nullopt;
    if (std::memcmp(bytes, SIGNATURE, sizeof SIGNATURE) != 0) return std::nullopt;
    // Bytes 8–11 hold the first chunk's length and bytes 12–15 its type. IHDR must come first with
    // 13 data bytes, and its first eight data bytes are the width and the height.
    if (bigEndian32(bytes + 8) != IHDR_LENGTH || std::memcmp(bytes + 12, "IHDR", 4) != 0) return std::nullopt;
    const std::uint32_t width = bigEndian32(bytes + 16);
    const std::uint32_t height = bigEndian32(bytes + 20);
    if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE) return std::nullopt;
    return PngHeader{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PngHeader> PngHeader::read(const std::string& file) {
    // SDL's file reader: it opens UTF-8 paths on Windows too.
    SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
    if (stream == nullptr) return std::nullopt;
    unsigned char bytes[SIZE] = {};
    // A short file gives a smaller count, which parse then refuses; the stream is closed before
    // parsing either way.
    const std::size_t got = SDL_RWread(stream, bytes, 1, SIZE);
    SDL_RWclose(stream);
    return parse(bytes, got);
}

} // namespace cocos2d
