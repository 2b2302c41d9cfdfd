// `puddlestep-stage render`: the picture spans the whole street at the
// scale asked for, and the overlay marks the rain where the data puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "cocos2d.h"
#include "support/LogCapture.h"
#include "support/Paths.h"
#include "tools/stage/StageTool.h"
#include "tools/stage/StreetPicture.h"

namespace fs = std::filesystem;
using cocos2d::testing::Image;

namespace {

// Width and height from a PNG file's header.
std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    const auto word = [&header](int at) {
        return static_cast<std::uint32_t>(header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 |
                                          header[at + 3]);
    };
    return {word(16), word(20)};
}

struct SizeCase {
    int stage;
    const char* scale;
    std::uint32_t width;  // street length × scale
    std::uint32_t height; // 1080 × scale
};

class StreetPictureSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(StreetPictureSizeTest, FollowsStreetLengthAndScale) {
    const SizeCase& c = GetParam();
    // A file of this case and process alone: the cases run side by side.
    const fs::path out =
        fs::temp_directory_path() / ("street-" + std::to_string(c.stage) + "-" + std::to_string(c.width) + "-" +
                                     std::to_string(::getpid()) + ".png");
    std::ostringstream text;
    std::ostringstream err;
    ASSERT_EQ(StageTool::run({"render", std::to_string(c.stage), out.string(), "--scale", c.scale, "--resources",
                              testsupport::shippedResources().string()},
                             text, err),
              0)
        << err.str();
    EXPECT_EQ(pngSize(out), std::make_pair(c.width, c.height));
    fs::remove(out);
}

// Stage 0 is 5600 points long, stage 29 12800.
INSTANTIATE_TEST_SUITE_P(Shipped, StreetPictureSizeTest,
                         ::testing::Values(SizeCase{0, "0.25", 1400, 270}, SizeCase{0, "0.5", 2800, 540},
                                           SizeCase{29, "0.1", 1280, 108}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                             return "Stage" + std::to_string(info.param.stage) + "Width" +
                                    std::to_string(info.param.width);
                         });

// The pixel under a design point of the street (y up) at `scale`.
const std::uint8_t* pixel(const Image& image, float scale, float x, float y) {
    const auto column = static_cast<std::size_t>(std::lround(x * scale));
    const auto row = static_cast<std::size_t>(image.height - 1 - std::lround(y * scale));
    return &image.rgba[(row * static_cast<std::size_t>(image.width) + column) * 4];
}

bool mostlyBlue(const std::uint8_t* p) { return p[2] > 150 && p[0] < 100; }
bool mostlyRed(const std::uint8_t* p) { return p[0] > 150 && p[2] < 100; }

// The fixture street: columns 0 and 2 plain and open, columns 1 and 3 shops
// (column 4 has no building)
// sheltering x 900..1500 and 2500..3100, with doors at 1200 and 2800 (the goal).
TEST(StreetPicture, OverlayMarksShelterAndRainWhereTheDataPutsThem) {
    const testsupport::LogCapture log; // the fixture has no pictures: the engine names them
    cocos2d::FileUtils::getInstance()->setResourceRoot(testsupport::fixtures("tools") + "/street");
    const float scale = 0.25f;
    const Image plain = StreetPicture::draw(0, scale, false);
    const Image marked = StreetPicture::draw(0, scale, true);
    ASSERT_EQ(marked.width, 1000); // four buildings and one column more: 4000 points
    const float band = StreetPicture::BAND_TOP / 2.0f;
    for (float x : {920.0f, 1100.0f, 1480.0f, 2600.0f, 3080.0f}) {
        EXPECT_TRUE(mostlyBlue(pixel(marked, scale, x, band))) << "sheltered at " << x;
    }
    for (float x : {100.0f, 860.0f, 1540.0f, 2000.0f, 3140.0f, 3600.0f}) {
        EXPECT_TRUE(mostlyRed(pixel(marked, scale, x, band))) << "exposed at " << x;
    }
    // The posts: a shop door and, taller, the goal.
    const std::uint8_t* door = pixel(marked, scale, 1200.0f, StreetPicture::DOOR_POST_TOP - 20.0f);
    EXPECT_TRUE(door[0] > 200 && door[1] > 150 && door[2] < 100);
    const std::uint8_t* goal = pixel(marked, scale, 2800.0f, StreetPicture::GOAL_POST_TOP - 20.0f);
    EXPECT_TRUE(goal[1] > 150 && goal[0] < 100 && goal[2] < 100);
    // Without the overlay the band is the street as drawn, untouched.
    EXPECT_FALSE(mostlyBlue(pixel(plain, scale, 1100.0f, band)) || mostlyRed(pixel(plain, scale, 100.0f, band)));
}

} // namespace
