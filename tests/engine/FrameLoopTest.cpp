#include <gtest/gtest.h>

#include "FrameLoop.h"
#include "cocos2d.h"
#include "cocos2d/testing/Headless.h"

using namespace cocos2d;

namespace {

// Escape on the title asks the director to end: a program ends after that
// frame; a page, which cannot close its tab, runs on.
TEST(FrameLoopTest, TheDirectorsEndEndsAProgramButNotAPage) {
    const struct {
        FrameLoop::EndRequests requests;
        FrameLoop::Step afterEnd;
    } cases[] = {
        {FrameLoop::EndRequests::HONOURED, FrameLoop::Step::Ended},
        {FrameLoop::EndRequests::IGNORED, FrameLoop::Step::Drew},
    };
    for (const auto& c : cases) {
        cocos2d::testing::Headless harness;
        harness.runWithScene(Scene::create());
        Director& director = *Director::getInstance();
        FrameLoop loop(director, *director.getOpenGLView(), c.requests);
        EXPECT_EQ(loop.step(), FrameLoop::Step::Drew);
        const unsigned long framesBefore = director.getTotalFrames();
        director.end();
        EXPECT_EQ(loop.step(), c.afterEnd);
        EXPECT_EQ(loop.step(), c.afterEnd);
        EXPECT_EQ(director.getTotalFrames() - framesBefore, c.afterEnd == FrameLoop::Step::Drew ? 2u : 0u);
    }
}

} // namespace
