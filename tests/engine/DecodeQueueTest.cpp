#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DecodeJob.h"
#include "DecodeQueue.h"
#include "EngineAccess.h"
#include "TextureBackend.h"
#include "TextureStreamer.h"
#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"
#include "support/ResourceFolder.h"

using namespace cocos2d;

namespace {

const int PICTURES = 24;

class DecodeQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextureStreamer::start();
        for (int i = 0; i < PICTURES; ++i) {
            ASSERT_TRUE(folder.writeImage(name(i), 120 + i, 90, Color3B(static_cast<std::uint8_t>(i * 10), 50, 200)));
        }
    }
    void TearDown() override { TextureStreamer::stop(); }
    static std::string name(int i) { return "p" + std::to_string(i) + ".png"; }
    static TextureStreamer& streamer() { return *TextureStreamer::running(); }

    testsupport::ResourceFolder folder;
};

// Jobs run by the workers, by the taker itself, or raced between both, each
// give their own picture at the wanted size; a missing file gives its reason.
TEST_F(DecodeQueueTest, EveryJobGivesItsPictureWhoeverRunsIt) {
    std::vector<std::shared_ptr<DecodeJob>> jobs;
    for (int i = 0; i < PICTURES; ++i) {
        jobs.push_back(std::make_shared<DecodeJob>(folder.file(name(i)), 60 + i, 45));
        if (i % 3 != 0) streamer().push(jobs.back(), DecodeQueue::Priority::NOW); // every third only ever taken
    }
    for (int i = 0; i < PICTURES; ++i) {
        SCOPED_TRACE(i);
        DecodeJob::Result result = jobs[static_cast<std::size_t>(i)]->take();
        ASSERT_NE(result.pixels, nullptr);
        EXPECT_EQ(result.pixels->w, 60 + i);
        EXPECT_EQ(result.pixels->h, 45);
        EXPECT_TRUE(result.opaque);
    }
    auto missing = std::make_shared<DecodeJob>(folder.file("absent.png"), 10, 10);
    streamer().push(missing, DecodeQueue::Priority::NOW);
    const DecodeJob::Result failed = missing->take();
    EXPECT_EQ(failed.pixels, nullptr);
    EXPECT_FALSE(failed.error.empty());
}

// What may be drawn soon is left to the workers: the main thread, lending a
// hand while it waits for a frame's pictures, never starts on it.
TEST_F(DecodeQueueTest, JobsQueuedAheadAreLeftToTheWorkers) {
    auto ahead = std::make_shared<DecodeJob>(folder.file(name(0)), 60, 45);
    streamer().push(ahead, DecodeQueue::Priority::AHEAD);
    EXPECT_FALSE(streamer().runOne());
    for (int i = 0; i < 1000 && !ahead->isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(ahead->isDone());
    ASSERT_NE(ahead->take().pixels, nullptr);
}

// Textures dropped while their decoding is under way, and the queue stopped
// and started again: nothing is touched after it is gone (the sanitizer
// build checks), and what is drawn afterwards is whole.
TEST_F(DecodeQueueTest, TexturesCanGoWhileTheirPixelsAreDecoded) {
    cocos2d::testing::Headless harness(Size(1920, 1080), folder.path());
    TextureCache& cache = TextureCache::getInstance();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < PICTURES; ++i) {
            EngineAccess::backend(*cache.addImage(name(i)))->prepare(nullptr, 50.0f, 40.0f);
        }
        cache.removeAllTextures();
        if (round == 1) {
            TextureStreamer::stop();
            TextureStreamer::start();
        }
    }
    Scene* scene = Scene::create();
    for (int i = 0; i < PICTURES; ++i) {
        Sprite* sprite = Sprite::create(name(i));
        sprite->setPosition(Vec2(80.0f * static_cast<float>(i) + 60.0f, 540.0f));
        scene->addChild(sprite);
    }
    harness.runWithScene(scene);
    harness.step();
    const cocos2d::testing::Image frame = harness.capture();
    for (int i = 0; i < PICTURES; ++i) {
        EXPECT_EQ(frame.colorAt(Vec2(80.0f * static_cast<float>(i) + 60.0f, 540.0f)),
                  Color3B(static_cast<std::uint8_t>(i * 10), 50, 200))
            << i;
    }
}

} // namespace
