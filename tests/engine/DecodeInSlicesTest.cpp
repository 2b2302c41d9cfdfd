#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "TextureStreamer.h"
#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"
#include "support/Colors.h"
#include "support/ResourceFolder.h"

using namespace cocos2d;
using testsupport::near;

namespace {

const int PICTURES = 6;
const float SIDE = 300.0f;      // design points
const float WALK_SPEED = 60.0f; // design points a second

// The workers the streamer of the harness below starts with, chosen before
// the harness opens its window; the platform's own again afterwards.
struct StreamerSettings {
    explicit StreamerSettings(const TextureStreamer::Settings& settings) { TextureStreamer::configure(settings); }
    ~StreamerSettings() { TextureStreamer::configure({}); }
    StreamerSettings(const StreamerSettings&) = delete;
    StreamerSettings& operator=(const StreamerSettings&) = delete;
};

struct Case {
    const char* name;
    TextureStreamer::Settings settings;
    bool waits; // the new screen's first frame waits for its pictures
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class DecodeInSlicesTest : public ::testing::TestWithParam<Case> {
protected:
    static Color3B colourOf(int i) {
        return Color3B(static_cast<std::uint8_t>(40 * i), static_cast<std::uint8_t>(200 - 20 * i), 120);
    }
    static Vec2 cornerOf(int i) { return Vec2(100.0f + static_cast<float>(i % 3) * 600.0f, i < 3 ? 100.0f : 600.0f); }

    StreamerSettings settings{GetParam().settings};
    testsupport::ResourceFolder folder;
    cocos2d::testing::Headless harness{Size(960, 540), folder.path()};
};

// A screen's first frame shows every one of its pictures whole. Where the
// main thread decodes them a slice at a time (the browser's way), that frame
// waits until the last is decoded, and the world waits with it: nothing has
// moved for the frames it waited.
TEST_P(DecodeInSlicesTest, AScreensFirstFrameShowsAllItsPicturesAndNoTimeIsLost) {
    harness.runWithScene(Scene::create());
    harness.step();
    Scene* scene = Scene::create();
    for (int i = 0; i < PICTURES; ++i) {
        const std::string name = "picture" + std::to_string(i) + ".png";
        ASSERT_TRUE(folder.writeImage(name, 600, 600, colourOf(i)));
        Sprite* sprite = Sprite::create(name);
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(cornerOf(i));
        sprite->setScale(SIDE / 600.0f);
        scene->addChild(sprite);
    }
    Node* walker = Node::create();
    scene->addChild(walker);
    walker->runAction(MoveBy::create(10.0f, Vec2(10.0f * WALK_SPEED, 0.0f)));
    Director::getInstance()->replaceScene(scene);

    Director* director = Director::getInstance();
    const unsigned long framesBefore = director->getTotalFrames();
    int steps = 0;
    while (director->getTotalFrames() == framesBefore && steps < 10 * PICTURES) {
        harness.step();
        ++steps;
    }
    ASSERT_EQ(director->getTotalFrames(), framesBefore + 1) << "no frame drawn in " << steps << " steps";
    if (GetParam().waits) {
        // One picture a slice here.
        EXPECT_GT(steps, 1);
        EXPECT_LE(steps, PICTURES + 1);
    } else {
        EXPECT_EQ(steps, 1);
    }
    const cocos2d::testing::Image first = harness.capture();
    for (int i = 0; i < PICTURES; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(first.colorAt(cornerOf(i) + Vec2(SIDE / 2.0f, SIDE / 2.0f)), colourOf(i)));
    }
    // The world moved for one frame only, however many it waited.
    const float walked = walker->getPosition().x;
    EXPECT_LE(walked, WALK_SPEED / 60.0f + 0.01f);
    harness.step();
    EXPECT_NEAR(walker->getPosition().x - walked, WALK_SPEED / 60.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Decoding, DecodeInSlicesTest,
                         ::testing::Values(Case{"workers", TextureStreamer::Settings{}, false},
                                           Case{"slices", TextureStreamer::Settings{0, 0.0}, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
