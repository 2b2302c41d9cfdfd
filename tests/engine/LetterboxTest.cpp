/*
 * Checks Letterbox::fit against one table of output sizes, each case giving the pixel viewport the
 * design area should land in, and every test loops over that table. The first test checks the
 * viewport, the bars and the mapping of design points to output pixels. The second maps those
 * pixels back to design points with y pointing down, and the third checks that pixelAt clamps to
 * the viewport. The last covers a zero-sized output.
 */
#include <gtest/gtest.h>

#include <string>

#include "DefaultDesignSize.h"
#include "Letterbox.h"

using namespace cocos2d;

namespace {

// One case: a design size and policy fitted into an output of outputW by outputH pixels.
struct Case {
    const char* name;
    Size design;
    ResolutionPolicy policy;
    int outputW;
    int outputH;
    SDL_Rect shown; // the expected viewport, pixels
};

// The viewports follow the design aspect, 16:9 by the "equal" cases, with sizes rounded to the
// nearest pixel. In 1200 × 400 the height limits, so 400 × 16 / 9 = 711.1 rounds to 711 wide, and
// the 489 spare columns split 244 left and 245 right. In 3 × 3 the height is 1.69, which rounds to
// 2, leaving one spare row below.
const Case CASES[] = {
    {"wider", DEFAULT_DESIGN_SIZE, ResolutionPolicy::SHOW_ALL, 1200, 400, {244, 0, 711, 400}},
    {"taller", DEFAULT_DESIGN_SIZE, ResolutionPolicy::SHOW_ALL, 960, 960, {0, 210, 960, 540}},
    {"equal", DEFAULT_DESIGN_SIZE, ResolutionPolicy::SHOW_ALL, 1280, 720, {0, 0, 1280, 720}},
    {"equal, one to one", DEFAULT_DESIGN_SIZE, ResolutionPolicy::SHOW_ALL, 1920, 1080, {0, 0, 1920, 1080}},
    // Odd bar totals: the top or left bar is the narrower one.
    {"wider, odd", DEFAULT_DESIGN_SIZE, ResolutionPolicy::SHOW_ALL, 1367, 401, {327, 0, 713, 401}},
    {"taller, odd", DEFAULT_DESIGN_SIZE, ResolutionPolicy::SHOW_ALL, 999, 1001, {0, 219, 999, 562}},
    {"nearly equal, odd", DEFAULT_DESIGN_SIZE, ResolutionPolicy::SHOW_ALL, 1001, 563, {0, 0, 1001, 563}},
    {"tiny", DEFAULT_DESIGN_SIZE, ResolutionPolicy::SHOW_ALL, 3, 3, {0, 0, 3, 2}},
    {"another design", Size(480, 320), ResolutionPolicy::SHOW_ALL, 1920, 1080, {150, 0, 1620, 1080}},
    {"stretched", DEFAULT_DESIGN_SIZE, ResolutionPolicy::EXACT_FIT, 1000, 1000, {0, 0, 1000, 1000}},
};

TEST(LetterboxTest, PlacesTheDesignAreaWithBarsOnTwoSidesAtMost) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const Letterbox box = Letterbox::fit(c.design, c.policy, c.outputW, c.outputH);
        const SDL_Rect& v = box.viewport;
        EXPECT_EQ(v.x, c.shown.x);
        EXPECT_EQ(v.y, c.shown.y);
        EXPECT_EQ(v.w, c.shown.w);
        EXPECT_EQ(v.h, c.shown.h);

        const int leftBar = v.x;
        const int rightBar = c.outputW - v.x - v.w;
        const int topBar = v.y;
        const int bottomBar = c.outputH - v.y - v.h;
        // SHOW_ALL leaves spare room on one axis only, and EXACT_FIT leaves none, so bars never
        // appear on both axes.
        EXPECT_TRUE(leftBar == 0 || topBar == 0) << "bars on all four sides";
        // An odd total gives its extra pixel to the right or bottom bar, so the difference is 0 or
        // 1 and never negative.
        EXPECT_TRUE(rightBar - leftBar == 0 || rightBar - leftBar == 1) << leftBar << " | " << rightBar;
        EXPECT_TRUE(bottomBar - topBar == 0 || bottomBar - topBar == 1) << topBar << " / " << bottomBar;

        if (c.policy == ResolutionPolicy::SHOW_ALL) {
            EXPECT_EQ(box.scaleX, box.scaleY);
        }
        // The design area's corners (y up) land on the viewport's, within
        // the rounding of its size to whole pixels.
        EXPECT_EQ(box.toOutputX(0.0f), static_cast<float>(v.x));
        // Design y points up, so the design area's top edge maps to the viewport's first pixel
        // row.
        EXPECT_EQ(box.toOutputY(c.design.height), static_cast<float>(v.y));
        EXPECT_NEAR(box.toOutputX(c.design.width), static_cast<float>(v.x + v.w), 0.5f);
        EXPECT_NEAR(box.toOutputY(0.0f), static_cast<float>(v.y + v.h), 0.5f);
    }
}

TEST(LetterboxTest, OutputPixelsMapBackToDesignPointsWithYDown) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const Letterbox box = Letterbox::fit(c.design, c.policy, c.outputW, c.outputH);
        const Vec2 points[] = {
            {0.0f, 0.0f}, {c.design.width * 0.25f, c.design.height * 0.75f}, {c.design.width, c.design.height}};
        for (const Vec2& p : points) {
            const Vec2 back = box.toView(box.toOutputX(p.x), box.toOutputY(p.y));
            EXPECT_NEAR(back.x, p.x, 1e-3f * c.design.width);
            // toView measures y down from the top, so the round trip returns height - p.y rather
            // than p.y.
            EXPECT_NEAR(back.y, c.design.height - p.y, 1e-3f * c.design.height);
        }
        // A bar's pixel lies outside the design area.
        const Vec2 corner = box.toView(0.0f, 0.0f);
        // When the viewport is offset, output pixel (0, 0) sits in a bar, which maps to a negative
        // design coordinate.
        EXPECT_TRUE(box.viewport.x == 0 || corner.x < 0.0f) << corner.x;
        EXPECT_TRUE(box.viewport.y == 0 || corner.y < 0.0f) << corner.y;
    }
}

TEST(LetterboxTest, PixelAtFindsTheShowingPixelAndKeepsOutsidePointsOnTheEdge) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const Letterbox box = Letterbox::fit(c.design, c.policy, c.outputW, c.outputH);
        const SDL_Rect& v = box.viewport;
        // These are the last column and row inside the viewport, and they are where the design
        // area's far edges must land.
        const int right = v.x + v.w - 1;
        const int bottom = v.y + v.h - 1;
        struct Probe {
            Vec2 point;
            SDL_Point pixel;
        };
        // The last two probes lie 500 points beyond opposite corners and must clamp to the nearest
        // corner pixel of the viewport.
        const Probe probes[] = {
            {{0.0f, c.design.height}, {v.x, v.y}},     // top-left corner
            {{0.0f, 0.0f}, {v.x, bottom}},             // bottom-left: y up
            {{c.design.width, 0.0f}, {right, bottom}}, // far edges stay inside
            {{-500.0f, c.design.height + 500.0f}, {v.x, v.y}},
            {{c.design.width + 500.0f, -500.0f}, {right, bottom}},
        };
        for (const Probe& p : probes) {
            const SDL_Point got = box.pixelAt(p.point);
            EXPECT_EQ(got.x, p.pixel.x) << p.point.x << "," << p.point.y;
            EXPECT_EQ(got.y, p.pixel.y) << p.point.x << "," << p.point.y;
        }
        // The middle of the design area is the middle of the viewport.
        const SDL_Point middle = box.pixelAt(Vec2(c.design.width / 2.0f, c.design.height / 2.0f));
        // v.w / 2 is integer division, hence the one-pixel tolerance.
        EXPECT_NEAR(middle.x, v.x + v.w / 2, 1);
        EXPECT_NEAR(middle.y, v.y + v.h / 2, 1);
    }
}

TEST(LetterboxTest, AnEmptyOutputShowsNothingAndPixelAtStaysInBounds) {
    // With a zero-sized output the viewport is empty, yet pixelAt still returns a pixel within the
    // output.
    const Letterbox box = Letterbox::fit(DEFAULT_DESIGN_SIZE, ResolutionPolicy::SHOW_ALL, 0, 0);
    EXPECT_EQ(box.viewport.w, 0);
    EXPECT_EQ(box.viewport.h, 0);
    const SDL_Point pixel = box.pixelAt(Vec2(960, 540));
    EXPECT_EQ(pixel.x, 0);
    EXPECT_EQ(pixel.y, 0);
}

} // namespace
