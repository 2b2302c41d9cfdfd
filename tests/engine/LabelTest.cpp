/*
 * Tests Label drawing with a TrueType font. It checks the laid-out size, where lit pixels land in
 * a captured frame, colours, line breaks, when the text is rendered again, a missing font, sharing
 * through FontCache, and alignment in fixed-size boxes. The fixture finds a font, copies it into a
 * temporary resource folder as fonts/test.ttf, and only then builds a 960 by 540 harness running
 * an empty scene. If no font is found the test is skipped. litPixels steps one frame and counts
 * bright sample points within a design rectangle.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "FontCache.h"
#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"
#include "support/LogCapture.h"
#include "support/ResourceFolder.h"

using namespace cocos2d;

namespace {

// The game's own font (Japanese glyphs included), copied next to the test
// images; the system's copy of the same family when run from elsewhere.
std::string findFont() {
    // The first slot is filled only if SDL reports the executable's base path; an empty slot is
    // skipped, and "" is returned when neither file exists.
    std::string candidates[] = {"", "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf"};
    if (char* base = SDL_GetBasePath()) {
        candidates[0] = std::string(base) + "resources/fonts/851H-kktt.ttf";
        SDL_free(base);
    }
    for (const std::string& candidate : candidates) {
        if (!candidate.empty() && std::filesystem::exists(candidate)) return candidate;
    }
    return "";
}

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string font = findFont();
        // GTEST_SKIP ends SetUp here, so the test body is not run and harness stays null.
        if (font.empty()) GTEST_SKIP() << "no TrueType font with Japanese glyphs found";
        folder.copyIn(font, "fonts/test.ttf");
        // Built only after the copy, so its resource root already holds the font; the unique_ptr
        // allows that delay.
        harness = std::make_unique<cocos2d::testing::Headless>(Size(960, 540), folder.path());
        scene = Scene::create();
        harness->runWithScene(scene);
    }

    // How many pixels of the frame inside `box` (design points) are lit.
    int litPixels(const Rect& box) {
        // Steps first, so changes made since the last frame are drawn before the capture.
        harness->step();
        const cocos2d::testing::Image frame = harness->capture();
        int lit = 0;
        // Samples every second design point on both axes, so the count is of samples, not of
        // pixels.
        for (float y = box.getMinY(); y < box.getMaxY(); y += 2.0f) {
            for (float x = box.getMinX(); x < box.getMaxX(); x += 2.0f) {
                const Color3B c = frame.colorAt(Vec2(x, y));
                // A sample is lit when its channels sum past 300, so white (765) counts but grey
                // (100, 100, 100) does not.
                lit += (c.r + c.g + c.b) > 300 ? 1 : 0;
            }
        }
        return lit;
    }

    testsupport::ResourceFolder folder;
    std::unique_ptr<cocos2d::testing::Headless> harness;
    Scene* scene = nullptr;
};

TEST_F(LabelTest, JapaneseTextIsDrawnWhiteWithinItsBox) {
    Label* label = Label::create("晴れのち雨です", "fonts/test.ttf", 60);
    ASSERT_NE(label, nullptr);
    // Position (960, 540) is the centre of the 1920 by 1080 design area.
    label->setPosition(Vec2(960, 540));
    scene->addChild(label);
    const Size size = label->getContentSize();
    // Seven glyphs, each more than about 50 points wide at size 60, should make the width exceed
    // 300.
    EXPECT_GT(size.width, 6 * 50.0f); // seven wide glyphs
    EXPECT_GT(size.height, 50.0f);
    EXPECT_LT(size.height, 120.0f);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));

    const Rect box = label->getBoundingBox();
    EXPECT_GT(litPixels(box), 200);
    // Nothing outside the box.
    EXPECT_EQ(litPixels(Rect(box.getMaxX() + 4, box.getMinY(), 200, box.size.height)), 0);

    // Default white: the brightest pixel is white, not tinted.
    const cocos2d::testing::Image frame = harness->capture();
    // The smallest channel of the brightest point must exceed 240, so a tinted colour such as
    // yellow would fail.
    int brightest = 0;
    for (float x = box.getMinX(); x < box.getMaxX(); x += 1.0f) {
        const Color3B c = frame.colorAt(Vec2(x, box.getMidY()));
        brightest = std::max(brightest, std::min({int(c.r), int(c.g), int(c.b)}));
    }
    EXPECT_GT(brightest, 240);
}

TEST_F(LabelTest, LineFeedsStartNewLines) {
    Label* one = Label::create("ABC", "fonts/test.ttf", 40);
    Label* two = Label::create("ABC\nDEF", "fonts/test.ttf", 40);
    Label* three = Label::create("ABC\nDEF\nGHI", "fonts/test.ttf", 40);
    // The height added by the second line gives one line's height; the third line must add the
    // same within 1 point.
    const float line = two->getContentSize().height - one->getContentSize().height;
    EXPECT_GT(line, 35.0f);
    EXPECT_NEAR(three->getContentSize().height - two->getContentSize().height, line, 1.0f);
    EXPECT_NEAR(two->getContentSize().width, one->getContentSize().width, 4.0f);
}

TEST_F(LabelTest, RendersOnlyWhenTheTextOrColourChanges) {
    Label* label = Label::create("non letter", "fonts/test.ttf", 40);
    // The count starts at 1 for the render done at creation.
    const unsigned int first = label->getRenderCount();
    EXPECT_EQ(first, 1u);
    label->setString("non letter");
    label->setTextColor(Color3B::WHITE);
    // Setting the same string and colour again must not render again.
    EXPECT_EQ(label->getRenderCount(), first);
    const float shortWidth = label->getContentSize().width;

    label->setString("a much longer comment");
    EXPECT_EQ(label->getRenderCount(), first + 1);
    EXPECT_GT(label->getContentSize().width, shortWidth);
    EXPECT_EQ(label->getString(), "a much longer comment");
    label->setTextColor(Color3B::RED);
    // Each real change renders once, whether it is the string or the colour.
    EXPECT_EQ(label->getRenderCount(), first + 2);

    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
}

TEST_F(LabelTest, TextColourAndNodeTintBothApply) {
    Label* label = Label::create("■■■■", "fonts/test.ttf", 80);
    label->setPosition(Vec2(960, 540));
    scene->addChild(label);
    label->setTextColor(Color3B(255, 255, 0));
    // Yellow (255, 255, 0) times magenta (255, 0, 255) gives red (255, 0, 0), which is checked
    // below.
    label->setColor(Color3B(255, 0, 255)); // the node's tint multiplies
    harness->step();
    // Sampled 20 points inside the label's left edge, on the middle row, so it falls on the first
    // filled glyph.
    const Color3B centre = harness->capture().colorAt(Vec2(960 - label->getContentSize().width / 2 + 20, 540));
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 30);
    EXPECT_LT(centre.b, 30);
}

TEST_F(LabelTest, MissingFontLogsOnceAndGivesAnEmptyLabel) {
    testsupport::LogCapture log;
    Label* first = Label::create("abc", "fonts/absent.ttf", 40);
    Label* second = Label::create("def", "fonts/absent.ttf", 40);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getContentSize(), Size::ZERO);
    second->setString("still nothing");
    EXPECT_EQ(second->getContentSize(), Size::ZERO);
    // Both labels asked for the same missing file, yet it is logged once; each label still exists
    // with zero size.
    EXPECT_EQ(log.countContaining("\"fonts/absent.ttf\""), 1u);
    scene->addChild(first);
    harness->step(); // draws nothing, crashes nothing
}

TEST_F(LabelTest, FontsAreSharedPerFileAndSize) {
    const std::size_t before = FontCache::getInstance().size();
    Label::create("a", "fonts/test.ttf", 40);
    Label::create("b", "fonts/test.ttf", 40);
    // The cache key is file plus size: the same pair adds one entry, and a new size adds another.
    EXPECT_EQ(FontCache::getInstance().size(), before + 1);
    Label::create("c", "fonts/test.ttf", 60);
    EXPECT_EQ(FontCache::getInstance().size(), before + 2);
}

TEST_F(LabelTest, FixedDimensionsAlignTheTextInside) {
    Label* left = Label::create("ab", "fonts/test.ttf", 40, Size(400, 200), TextHAlignment::LEFT, TextVAlignment::TOP);
    Label* right =
        Label::create("ab", "fonts/test.ttf", 40, Size(400, 200), TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    // With fixed dimensions, the content size is the box itself, whatever the text.
    EXPECT_EQ(left->getContentSize(), Size(400, 200));
    EXPECT_EQ(right->getContentSize(), Size(400, 200));
    for (Label* label : {left, right}) {
        label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        // With a bottom-left anchor at (500, 400), each 400 by 200 box spans x 500 to 900 and y
        // 400 to 600. The probes below cover its top-left and bottom-right corners.
        label->setPosition(Vec2(500, 400));
        scene->addChild(label);
        // Only one label is visible at a time, so each probe measures just one alignment.
        label->setVisible(false);
    }
    left->setVisible(true);
    EXPECT_GT(litPixels(Rect(500, 540, 100, 60)), 0); // top left
    EXPECT_EQ(litPixels(Rect(800, 400, 100, 60)), 0); // bottom right
    left->setVisible(false);
    right->setVisible(true);
    EXPECT_EQ(litPixels(Rect(500, 540, 100, 60)), 0);
    EXPECT_GT(litPixels(Rect(800, 400, 100, 60)), 0);
}

} // namespace
