/*
 * Builds PNG headers byte by byte and checks that PngHeader::parse reads width and height from
 * them and refuses damaged or out-of-range ones. A last check shows that PngHeader::read gives
 * nothing for a missing file.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PngHeader.h"

using cocos2d::PngHeader;

namespace {

// Returns the 8-byte PNG signature, an IHDR length of 13 and the chunk type, then width and height
// as big-endian 32-bit values, 24 bytes in all.
std::vector<unsigned char> header(unsigned width, unsigned height) {
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (unsigned side : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(side >> shift));
    }
    return bytes;
}

TEST(PngHeaderTest, ReadsTheSizeOrRefusesWhatIsNotAPngHeader) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        int width; // 0: refused
        int height;
    };
    std::vector<unsigned char> truncated = header(5, 6);
    // 23 bytes, with the height's last byte gone.
    truncated.pop_back();
    std::vector<unsigned char> notPng = header(5, 6);
    notPng[1] = 'J';
    std::vector<unsigned char> otherChunk = header(5, 6);
    otherChunk[12] = 'i';
    std::vector<unsigned char> wrongLength = header(5, 6);
    wrongLength[11] = 12;
    // 0x7fffffff is the largest side PNG allows, so it is read, while 0x80000000 and zero are
    // refused.
    const Case cases[] = {
        {"700 x 1380", header(700, 1380), 700, 1380},
        {"largest side", header(0x7fffffffu, 1), 0x7fffffff, 1},
        {"one byte short", truncated, 0, 0},
        {"no PNG signature", notPng, 0, 0},
        {"first chunk not IHDR", otherChunk, 0, 0},
        {"IHDR of a wrong length", wrongLength, 0, 0},
        {"zero width", header(0, 6), 0, 0},
        {"zero height", header(5, 0), 0, 0},
        {"side beyond the PNG limit", header(0x80000000u, 6), 0, 0},
        {"empty", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = PngHeader::parse(c.bytes.data(), c.bytes.size());
        ASSERT_EQ(parsed.has_value(), c.width != 0);
        if (!parsed) continue;
        EXPECT_EQ(parsed->width, c.width);
        EXPECT_EQ(parsed->height, c.height);
    }
    EXPECT_FALSE(PngHeader::read("/nonexistent/picture.png").has_value());
}

} // namespace
