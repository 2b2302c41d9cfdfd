#include <gtest/gtest.h>

#include "FramePacer.h"

using cocos2d::FramePacer;

namespace {

constexpr double INTERVAL = 1.0 / 60.0;
// Sums of seconds are not exact in binary.
constexpr double TIME_TOLERANCE = 1e-9;

struct Frame {
    double start;    // when the frame begins
    double end;      // when its work is done
    double advances; // expected: how far it moves the game
    double nextDue;  // expected: when the next frame is due
};

void expectFrames(FramePacer& pacer, std::initializer_list<Frame> frames) {
    for (const Frame& f : frames) {
        SCOPED_TRACE(testing::Message() << "frame starting at " << f.start);
        EXPECT_NEAR(pacer.beginFrame(f.start, INTERVAL), f.advances, TIME_TOLERANCE);
        EXPECT_NEAR(pacer.nextFrameDue(f.end, INTERVAL), f.nextDue, TIME_TOLERANCE);
    }
}

} // namespace

TEST(FramePacerTest, KeepsAFixedTimelineThroughLateFrames) {
    FramePacer pacer;
    const double t = 10.0;
    expectFrames(pacer, {
                            // The first frame moves the game one interval and starts the timeline.
                            {t, t + 0.005, INTERVAL, t + INTERVAL},
                            // A frame that starts 3 ms late moves the game by what passed, and
                            // the next is still due on the timeline, not 3 ms later.
                            {t + INTERVAL + 0.003, t + INTERVAL + 0.006, INTERVAL + 0.003, t + 2 * INTERVAL},
                            {t + 2 * INTERVAL, t + 2 * INTERVAL + 0.001, INTERVAL - 0.003, t + 3 * INTERVAL},
                        });
}

TEST(FramePacerTest, AStallMovesTheGameAtMostTheCapAndRestartsTheTimeline) {
    FramePacer pacer;
    const double t = 3.0;
    expectFrames(pacer, {
                            {t, t, INTERVAL, t + INTERVAL},
                            // Half a second lost: the game moves by the cap, and the next frame is
                            // due at once instead of a rush of frames catching up.
                            {t + 0.5, t + 0.5, FramePacer::MAX_FRAME_TIME, t + 0.5},
                            {t + 0.5 + INTERVAL, t + 0.5 + INTERVAL, INTERVAL, t + 0.5 + INTERVAL},
                        });
}

TEST(FramePacerTest, AfterAResumeTheFirstFrameIsOneIntervalOnANewTimeline) {
    FramePacer pacer;
    expectFrames(pacer, {{1.0, 1.0, INTERVAL, 1.0 + INTERVAL}});
    pacer.resume(); // minimised for a minute
    expectFrames(pacer, {{61.0, 61.002, INTERVAL, 61.0 + INTERVAL}});
}
