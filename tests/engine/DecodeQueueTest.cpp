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

// A picture whose decoding started at its file's size before its first draw
// showed it smaller gets a second job that shrinks those pixels: whether the
// larger one is still waiting, decoded by a worker already or run by the
// shrinking job itself, the result is the picture at the smaller size, and a
// file that does not decode gives its reason through both.
TEST_F(DecodeQueueTest, AShrinkingJobStartsFromTheLargerJobsPixels) {
    enum class Larger { WAITING, DONE_BY_A_WORKER, QUEUED };
    struct Case {
        const char* label;
        Larger larger;
        const char* file;
    };
    const Case cases[] = {
        {"waiting", Larger::WAITING, "p3.png"},
        {"decoded", Larger::DONE_BY_A_WORKER, "p4.png"},
        {"raced", Larger::QUEUED, "p5.png"},
        {"broken", Larger::DONE_BY_A_WORKER, "absent.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto larger = std::make_shared<DecodeJob>(folder.file(c.file), 123, 90);
        if (c.larger != Larger::WAITING) streamer().push(larger, DecodeQueue::Priority::AHEAD);
        if (c.larger == Larger::DONE_BY_A_WORKER) {
            for (int i = 0; i < 1000 && !larger->isDone(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ASSERT_TRUE(larger->isDone());
        }
        auto smaller = std::make_shared<DecodeJob>(larger, 41, 30);
        larger.reset(); // only the shrinking job holds it now, as a texture's would
        const DecodeJob::Result result = smaller->take();
        if (std::string(c.file) == "absent.png") {
            EXPECT_EQ(result.pixels, nullptr);
            EXPECT_FALSE(result.error.empty());
            continue;
        }
        ASSERT_NE(result.pixels, nullptr);
        EXPECT_EQ(result.pixels->w, 41);
        EXPECT_EQ(result.pixels->h, 30);
        EXPECT_TRUE(result.opaque);
        const sdl::SurfacePtr bytes(SDL_ConvertSurfaceFormat(result.pixels.get(), SDL_PIXELFORMAT_RGBA32, 0));
        ASSERT_NE(bytes, nullptr);
        const auto* first = static_cast<const std::uint8_t*>(bytes->pixels);
        const int index = c.file[1] - '0';
        EXPECT_EQ(Color3B(first[0], first[1], first[2]), Color3B(static_cast<std::uint8_t>(index * 10), 50, 200));
    }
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
            streamer().prepare(*EngineAccess::backend(*cache.addImage(name(i))), nullptr, 50.0f, 40.0f,
                               DecodeQueue::Priority::NOW);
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
