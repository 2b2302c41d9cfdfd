#include "app/AppDelegate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>

#include "cocos2d/testing/Headless.h"
#include "frontend/TitleScene.h"
#include "support/Paths.h"
#include "support/ResourceFolder.h"

namespace {

TEST(AppDelegateTest, LaunchingWithAViewUsesItAndRunsTheTitle) {
    cocos2d::testing::Headless harness;
    cocos2d::Director* director = cocos2d::Director::getInstance();
    cocos2d::GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    view->setDesignResolutionSize(800, 600, cocos2d::ResolutionPolicy::EXACT_FIT);
    director->setAnimationInterval(0.5f);

    AppDelegate app;
    EXPECT_EQ(cocos2d::Application::getInstance(), &app);
    EXPECT_TRUE(app.applicationDidFinishLaunching());

    EXPECT_EQ(director->getOpenGLView(), view) << "no second window";
    EXPECT_EQ(view->getDesignResolutionSize(), cocos2d::Size(1920, 1080));
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60.0f);
    EXPECT_NE(dynamic_cast<TitleScene*>(director->getRunningScene()), nullptr);
    harness.step(2);
    EXPECT_NE(dynamic_cast<TitleScene*>(director->getRunningScene()), nullptr);
}

TEST(AppDelegateTest, TheWindowCanNotShrinkBelowAQuarterOfTheDesignArea) {
    cocos2d::testing::Headless harness; // ends the engine afterwards
    // A desktop window as the program opens (the harness's keeps its size).
    cocos2d::GLView* view = cocos2d::GLViewImpl::createWithRect("Puddlestep", cocos2d::Rect(0, 0, 960, 540));
    ASSERT_NE(view, nullptr);
    cocos2d::Director::getInstance()->setOpenGLView(view);
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(view->getMinFrameSize(), cocos2d::Size(480, 270));
    view->setFrameSize(100, 400);
    EXPECT_EQ(view->getFrameSize(), cocos2d::Size(480, 400));
    view->setFrameSize(1000, 100);
    EXPECT_EQ(view->getFrameSize(), cocos2d::Size(1000, 270));
}

TEST(AppDelegateTest, AsksForEightBitChannelsDepthAndStencil) {
    cocos2d::GLContextAttrs zero{0, 0, 0, 0, 0, 0};
    cocos2d::GLView::setGLContextAttrs(zero);
    AppDelegate app;
    app.initGLContextAttrs();
    const cocos2d::GLContextAttrs attrs = cocos2d::GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
}

TEST(AppDelegateTest, BackgroundFreezesTheGameAndForegroundResumesIt) {
    cocos2d::testing::Headless harness;
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    cocos2d::Director* director = cocos2d::Director::getInstance();
    harness.step(1);
    const unsigned long frames = director->getTotalFrames();

    app.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    harness.step(5);
    EXPECT_EQ(director->getTotalFrames(), frames);

    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    harness.step(5);
    EXPECT_EQ(director->getTotalFrames(), frames + 5);
}

// The program itself, copied where no resources folder lies beside it.
TEST(MainTest, WithoutResourcesSaysWhereItLookedAndFails) {
    namespace fs = std::filesystem;
    const fs::path built = testsupport::programFolder() / "puddlestep";
    ASSERT_TRUE(fs::exists(built));
    const testsupport::ResourceFolder temporary;
    temporary.copyIn(built.string(), "bin/puddlestep");
    const fs::path folder = temporary.path();
    const fs::path lonely = temporary.file("bin/puddlestep");

    std::string output;
    FILE* pipe = ::popen(("\"" + lonely.string() + "\" 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = ::pclose(pipe);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(output.find("no resources folder"), std::string::npos) << output;
    EXPECT_NE(output.find((folder / "bin" / "resources").string()), std::string::npos) << output;
    EXPECT_NE(output.find((folder / "share" / "puddlestep" / "resources").string()), std::string::npos) << output;
}

} // namespace
