// Pictures drawn much smaller than their own size (the walking figure is
// drawn at 0.18) must look like their area average, not like a few of their
// pixels picked at random: detail finer than an output pixel otherwise
// flickers as the picture moves, and colour hidden under transparent pixels
// bleeds into the edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"
#include "support/AreaFilter.h"
#include "support/ResourceFolder.h"

using namespace cocos2d;

namespace {

constexpr float SCALE = 0.18f; // the walking figure's scale in play
constexpr int SIDE = 300;      // picture pixels; 54 output pixels at 1920 × 1080
constexpr int BORDER = 50;     // picture pixels; 9 output pixels, so edges fall on whole pixels
const Color3B BACKGROUND(100, 100, 100);

using Pixel = std::vector<std::uint8_t>; // straight RGBA

cocos2d::testing::Image picture(Pixel (*pixelAt)(int x, int y)) {
    cocos2d::testing::Image image;
    image.width = SIDE;
    image.height = SIDE;
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            const Pixel p = pixelAt(x, y);
            image.rgba.insert(image.rgba.end(), p.begin(), p.end());
        }
    }
    return image;
}

bool inBorder(int x, int y) { return x < BORDER || y < BORDER || x >= SIDE - BORDER || y >= SIDE - BORDER; }

// 1-pixel black and white squares inside a transparent magenta frame: the
// magenta must not show, the squares must average to grey.
Pixel checker(int x, int y) {
    if (inBorder(x, y)) return {255, 0, 255, 0};
    const std::uint8_t level = (x + y) % 2 == 0 ? 255 : 0;
    return {level, level, level, 255};
}

// 1-pixel columns of opaque red and of transparent green: half-covering red,
// and no trace of green (it only shows when alpha is not weighted in).
Pixel redOverHiddenGreen(int x, int) {
    if (x % 2 == 0) return {255, 0, 0, 255};
    return {0, 255, 0, 0};
}

// 1-pixel rows of opaque blue and of half-transparent yellow.
Pixel blueAndFaintYellow(int, int y) {
    if (y % 2 == 0) return {0, 0, 255, 255};
    return {255, 255, 0, 128};
}

// Premultiplied 0..1 back to an 8-bit picture with straight alpha.
cocos2d::testing::Image asPicture(const testsupport::AreaFilter::Result& filtered) {
    cocos2d::testing::Image image;
    image.width = filtered.width;
    image.height = filtered.height;
    for (int y = 0; y < filtered.height; ++y) {
        for (int x = 0; x < filtered.width; ++x) {
            const double alpha = filtered.at(x, y, 3);
            for (int c = 0; c < 3; ++c) {
                const double straight = alpha > 0 ? filtered.at(x, y, c) / alpha : 0.0;
                image.rgba.push_back(static_cast<std::uint8_t>(std::lround(std::min(1.0, straight) * 255.0)));
            }
            image.rgba.push_back(static_cast<std::uint8_t>(std::lround(alpha * 255.0)));
        }
    }
    return image;
}

struct Difference {
    double mean = 0; // levels per colour channel
    int largest = 0; // levels
    int atX = 0;     // pixel of the largest, in the frame
    int atY = 0;
};

// The frame against the reference over the window `x0`, `y0`, `size` × `size`
// (frame pixels), the reference laid over the background.
Difference compare(const cocos2d::testing::Image& frame, const testsupport::AreaFilter::Result& reference, int x0,
                   int y0) {
    Difference d;
    const std::uint8_t background[3] = {BACKGROUND.r, BACKGROUND.g, BACKGROUND.b};
    double sum = 0;
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(frame.width) +
                                   static_cast<std::size_t>(x0 + x)) *
                                  4;
            for (int c = 0; c < 3; ++c) {
                const double expected = reference.over(x, y, c, background[c]);
                const double off = std::fabs(frame.rgba[i + static_cast<std::size_t>(c)] - expected);
                sum += off;
                const int rounded = static_cast<int>(std::lround(off));
                if (rounded > d.largest) {
                    d.largest = rounded;
                    d.atX = x0 + x;
                    d.atY = y0 + y;
                }
            }
        }
    }
    d.mean = sum / (reference.width * reference.height * 3);
    return d;
}

// Each picture drawn at `scale` over the background, centred at
// (centreX, 540) in a 1920 × 1080 frame, against the area average of the
// fine picture drawn at SCALE there. The boxes' edges fall on whole pixels.
class SpriteDownscaleTest : public ::testing::Test {
protected:
    struct Case {
        const char* name;
        Pixel (*pixelAt)(int x, int y);
        float centreX; // design points
    };
    static constexpr Case CASES[] = {
        {"checker", checker, 480.0f},
        {"redOverHiddenGreen", redOverHiddenGreen, 960.0f},
        {"blueAndFaintYellow", blueAndFaintYellow, 1440.0f},
    };
    // The drawn box and a margin of 2 pixels, where a smeared edge shows.
    static constexpr int MARGIN = 2;
    static constexpr int WINDOW = 54 + 2 * MARGIN; // SIDE × SCALE, output pixels

    static testsupport::AreaFilter::Result reference(const Case& c) {
        const double drawn = SIDE * static_cast<double>(SCALE);
        return testsupport::AreaFilter::draw(picture(c.pixelAt), MARGIN, MARGIN, drawn, drawn, WINDOW, WINDOW);
    }

    // Draws `pictures[i]` for CASES[i] and compares each with its reference.
    std::vector<Difference> drawAndCompare(const std::vector<cocos2d::testing::Image>& pictures, float scale) {
        cocos2d::testing::Headless harness(Size(1920, 1080), folder.path());
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(BACKGROUND, 255));
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const std::string file = std::string(CASES[i].name) + ".png";
            EXPECT_TRUE(folder.writeImage(file, pictures[i]));
            Sprite* sprite = Sprite::create(file);
            if (sprite == nullptr) return {};
            sprite->setScale(scale);
            sprite->setPosition(Vec2(CASES[i].centreX, 540));
            scene->addChild(sprite);
        }
        harness.runWithScene(scene);
        harness.step();
        const cocos2d::testing::Image frame = harness.capture();
        std::vector<Difference> differences;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const int x0 = static_cast<int>(CASES[i].centreX) - WINDOW / 2;
            const int y0 = 540 - WINDOW / 2;
            differences.push_back(compare(frame, reference(CASES[i]), x0, y0));
        }
        return differences;
    }

    // An exact area filter leaves 8-bit rounding of the texture and of the
    // blend: about a level. A filter that only approximates the area average
    // (box steps of whole halves, say) stays within a few levels on average
    // and a few more at worst. Linear sampling of the full picture picks
    // single pixels of 1-pixel detail: tens of levels on average, up to
    // about half the contrast.
    static void expectClose(const std::vector<Difference>& differences) {
        ASSERT_EQ(differences.size(), std::size(CASES));
        for (std::size_t i = 0; i < differences.size(); ++i) {
            const Difference& d = differences[i];
            EXPECT_LE(d.mean, 2.0) << CASES[i].name;
            EXPECT_LE(d.largest, 16) << CASES[i].name << ", at pixel " << d.atX << ", " << d.atY;
        }
    }

    testsupport::ResourceFolder folder;
};

// The reference itself, made a picture (8 bits, straight alpha) and drawn at
// its own size at whole pixels, is within the tolerance: the measure asks
// for nothing a renderer cannot give, and such a picture must stay where it
// is and as it is, however the renderer samples it.
TEST_F(SpriteDownscaleTest, TheAreaAverageDrawnAtItsOwnSizeIsWithinTheTolerance) {
    std::vector<cocos2d::testing::Image> filtered;
    for (const Case& c : CASES) filtered.push_back(asPicture(reference(c)));
    expectClose(drawAndCompare(filtered, 1.0f));
}

// Sampling the full-size texture linearly, as the renderer once did, missed
// by means of 12 to 41 levels (largest 81 to 101): the figure shimmered.
TEST_F(SpriteDownscaleTest, FineDetailDrawnSmallMatchesItsAreaAverage) {
    std::vector<cocos2d::testing::Image> fine;
    for (const Case& c : CASES) fine.push_back(picture(c.pixelAt));
    expectClose(drawAndCompare(fine, SCALE));
}

} // namespace
