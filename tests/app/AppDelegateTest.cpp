/*
 * Exercises AppDelegate through a headless engine: launching onto a view and a window, the context
 * attributes it asks for, freezing in the background, pausing a stage when the window is left, the
 * record kept between starts and the language a start chooses, and then the built program started
 * without its resources. Each test builds its own Headless harness before its AppDelegate, and the
 * harness ends the engine when it goes. The engine, the record and the language are process-wide,
 * so tests that start with a data folder let go of the record and of any requested language before
 * the next start. The record test runs its first game in a forked child so that the second start
 * begins in a fresh process state.
 */
#include "app/AppDelegate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "base/Language.h"
#include "base/RecordFile.h"
#include "base/SceneFlow.h"
#include "characters/Player.h"
#include "cocos2d/testing/Headless.h"
#include "frontend/ResultScene.h"
#include "frontend/StageLayer.h"
#include "frontend/StageScene.h"
#include "frontend/TitleScene.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "gameplay/PauseOverlay.h"
#include "support/GameQueries.h"
#include "support/Paths.h"
#include "support/ResourceFolder.h"
#include "support/ScopedEnv.h"
#include "support/TextFile.h"

namespace {

// The harness's view is first set to 800x600 and a half-second interval, so the checks show that
// launching replaces both (1920x1080 design size, 1/60 s per frame) while keeping the same view
// object rather than opening a second one.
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
    // Two frames later the title is still running: launching leaves no scene change pending.
    harness.step(2);
    EXPECT_NE(dynamic_cast<TitleScene*>(director->getRunningScene()), nullptr);
}

// The window is made before the app and handed to the director, so launching finds a desktop-sized
// view to limit.
TEST(AppDelegateTest, TheWindowCanNotShrinkBelowAQuarterOfTheDesignArea) {
    cocos2d::testing::Headless harness; // ends the engine afterwards
    // A desktop window as the program opens (the harness's keeps its size).
    cocos2d::GLView* view = cocos2d::GLViewImpl::createWithRect("Puddlestep", cocos2d::Rect(0, 0, 960, 540));
    ASSERT_NE(view, nullptr);
    cocos2d::Director::getInstance()->setOpenGLView(view);
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // The least frame size is each design side divided by four: 1920/4 = 480 and 1080/4 = 270.
    EXPECT_EQ(view->getMinFrameSize(), cocos2d::Size(480, 270));
    // Each side is clamped on its own: 100x400 becomes 480x400, and 1000x100 below becomes
    // 1000x270.
    view->setFrameSize(100, 400);
    EXPECT_EQ(view->getFrameSize(), cocos2d::Size(480, 400));
    view->setFrameSize(1000, 100);
    EXPECT_EQ(view->getFrameSize(), cocos2d::Size(1000, 270));
}

TEST(AppDelegateTest, AsksForEightBitChannelsDepthAndStencil) {
    // All attributes are zeroed first, so every expected value must come from initGLContextAttrs
    // and none from an earlier test.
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
    // One frame is stepped before the count is read, so the baseline follows a drawn frame.
    harness.step(1);
    const unsigned long frames = director->getTotalFrames();

    app.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    // While in the background five steps draw nothing; after the foreground call five steps add
    // exactly five.
    harness.step(5);
    EXPECT_EQ(director->getTotalFrames(), frames);

    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    harness.step(5);
    EXPECT_EQ(director->getTotalFrames(), frames + 5);
}

// --- autopause ---------------------------------------------------------------

constexpr int PAST_A_FADE = 130; // frames: the 2-second fades and a little

// The play layer of the running scene, or of the scene fading in.
GameLayer* playLayer() {
    // During a fade the running scene is the TransitionScene, so its incoming scene is looked at
    // instead; any screen other than play gives null.
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    if (auto* fade = dynamic_cast<cocos2d::TransitionScene*>(scene)) scene = fade->getInScene();
    auto* play = dynamic_cast<GameScene*>(scene);
    return play != nullptr ? play->gameLayer : nullptr;
}

using Away = void (cocos2d::testing::Headless::*)();

// One screen and one way of leaving the window: enter moves the game from the launched title to
// the screen, away is the harness member called to lose focus or minimise, and pauses says whether
// a paused stage must result.
struct AutopauseCase {
    const char* name;
    void (*enter)(cocos2d::testing::Headless&); // from the launched title
    Away away;
    bool pauses;
};

// Lets gtest name a failing case by its name instead of printing the struct's bytes.
void PrintTo(const AutopauseCase& c, std::ostream* out) { *out << c.name; }

void stayOnTitle(cocos2d::testing::Headless& /*harness*/) {}

void enterStageSelect(cocos2d::testing::Headless& harness) {
    SceneFlow::titleToStageSelect();
    harness.step(PAST_A_FADE);
}

void enterPlay(cocos2d::testing::Headless& harness) {
    SceneFlow::stageSelectToPlay(0);
    harness.step(PAST_A_FADE);
}

// Thirty frames lies well inside the two-second fade, so leaving the window happens while the play
// scene is still fading in.
void enterFadeIntoPlay(cocos2d::testing::Headless& harness) {
    SceneFlow::stageSelectToPlay(0);
    harness.step(30);
}

void enterResult(cocos2d::testing::Headless& harness) {
    // Goes straight from the title to the result of stage 0 with 120 as its result; no play screen
    // is shown.
    SceneFlow::playToResult(0, 120);
    harness.step(2);
}

class AutopauseTest : public ::testing::TestWithParam<AutopauseCase> {};

// Focus loss or minimising pauses a stage, running or fading in, behind the
// pause overlay; the other screens go on as ever.
TEST_P(AutopauseTest, PausesOnlyAStage) {
    const AutopauseCase& c = GetParam();
    cocos2d::testing::Headless harness;
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    harness.step(1);
    c.enter(harness);
    // Kept so the non-pausing screens can be shown to stay where they were.
    cocos2d::Scene* before = cocos2d::Director::getInstance()->getRunningScene();

    (harness.*c.away)();
    harness.step(1);
    // Called for focus loss as well as for minimising, so both cases end with the window back
    // before the checks.
    app.applicationWillEnterForeground(); // as restoring a minimised window does
    harness.step(1);
    GameLayer* layer = playLayer();
    if (!c.pauses) {
        // On a screen without a play layer the left side is false as well, so one check covers
        // every non-pausing case.
        EXPECT_EQ(layer != nullptr && layer->paused, false);
        harness.step(10);
        EXPECT_EQ(cocos2d::Director::getInstance()->getRunningScene(), before) << "nothing else changes";
        return;
    }
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->paused);
    ASSERT_NE(layer->pauseOverlay, nullptr);
    // Health and position are saved so the touch below can be shown to change neither.
    const int hp = layer->hp;
    const float x = layer->player->getPositionX();

    // The click that gives the window back its focus neither resumes nor walks.
    harness.touchBegan(cocos2d::Vec2(1700, 500));
    harness.step(30);
    harness.touchEnded(cocos2d::Vec2(1700, 500));
    harness.step(PAST_A_FADE); // keys reach a stage that has faded in
    EXPECT_TRUE(layer->paused);
    EXPECT_EQ(layer->hp, hp);
    EXPECT_FLOAT_EQ(layer->player->getPositionX(), x);

    // Only a key resumes; one frame later the stage runs again.
    harness.keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
    harness.step(1);
    EXPECT_FALSE(layer->paused);
    // At most one point of health goes in the resumed frame, so the time spent paused is not
    // counted as elapsed.
    EXPECT_GE(layer->hp, hp - 1) << "one frame on, no time jump";
}

// The lambda turns each case's name into the test's name, so a failure reads as, say,
// Screens/AutopauseTest.PlayMinimise/...
INSTANTIATE_TEST_SUITE_P(
    Screens, AutopauseTest,
    ::testing::Values(
        AutopauseCase{"TitleFocus", stayOnTitle, &cocos2d::testing::Headless::loseFocus, false},
        AutopauseCase{"TitleMinimise", stayOnTitle, &cocos2d::testing::Headless::minimise, false},
        AutopauseCase{"StageSelectFocus", enterStageSelect, &cocos2d::testing::Headless::loseFocus, false},
        AutopauseCase{"StageSelectMinimise", enterStageSelect, &cocos2d::testing::Headless::minimise, false},
        AutopauseCase{"PlayFocus", enterPlay, &cocos2d::testing::Headless::loseFocus, true},
        AutopauseCase{"PlayMinimise", enterPlay, &cocos2d::testing::Headless::minimise, true},
        AutopauseCase{"FadeIntoPlayFocus", enterFadeIntoPlay, &cocos2d::testing::Headless::loseFocus, true},
        AutopauseCase{"ResultFocus", enterResult, &cocos2d::testing::Headless::loseFocus, false},
        AutopauseCase{"ResultMinimise", enterResult, &cocos2d::testing::Headless::minimise, false}),
    [](const ::testing::TestParamInfo<AutopauseCase>& info) { return std::string(info.param.name); });

TEST(AutopauseTest, OffAStageRunsOnBehindOtherWindows) {
    cocos2d::testing::Headless harness;
    // No data folder and the second option false: the stage must keep running when the window
    // loses the focus.
    AppDelegate app(AppDelegate::Options{"", false});
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    harness.step(1);
    enterPlay(harness);
    GameLayer* layer = playLayer();
    ASSERT_NE(layer, nullptr);
    harness.loseFocus();
    harness.step(1);
    EXPECT_FALSE(layer->paused);
    const unsigned long frames = cocos2d::Director::getInstance()->getTotalFrames();
    harness.step(5);
    // The director still draws every stepped frame: five steps add five.
    EXPECT_EQ(cocos2d::Director::getInstance()->getTotalFrames(), frames + 5);
}

// --- the kept record --------------------------------------------------------------

// A first run (another process) clears stage 5, misses stage 6 and mutes;
// the next start with the same folder shows it all.
TEST(AppDelegateTest, WhatOneRunKeepsTheNextStartShows) {
    const testsupport::ResourceFolder data;
    // The first run goes in a forked child so its engine, record and sound state are gone before
    // the second start; _exit leaves without running the child's copies of the test framework's
    // exit handlers.
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        cocos2d::testing::Headless harness;
        AppDelegate app(AppDelegate::Options{data.path(), true});
        // Exit status 2 marks a failed launch, which the parent's check of status 0 catches.
        if (!app.applicationDidFinishLaunching()) _exit(2);
        harness.step(1);
        SceneFlow::playToResult(5, 140);
        SceneFlow::playToResult(6, 0);
        // M mutes the sound; the mute must come back at the next start.
        harness.keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_M);
        harness.step(2);
        // The termination call is given before the child leaves, as the engine would give it on
        // quitting.
        app.applicationWillTerminate();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    cocos2d::testing::Headless harness;
    AppDelegate app(AppDelegate::Options{data.path(), true});
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_TRUE(CocosDenshion::SimpleAudioEngine::getInstance()->isMuted());
    // Stage 5 comes back cleared with 140 and stage 6 not cleared with 0, both with 1 in the third
    // field.
    EXPECT_EQ(RecordFile::current().stage(5), (StageRecord{true, 140, 1}));
    EXPECT_EQ(RecordFile::current().stage(6), (StageRecord{false, 0, 1}));
    EXPECT_EQ(RecordFile::current().record().setting(PlayerRecord::WINDOW), "960 540");

    SceneFlow::titleToStageSelect();
    harness.step(PAST_A_FADE);
    auto* select = dynamic_cast<StageScene*>(cocos2d::Director::getInstance()->getRunningScene());
    ASSERT_NE(select, nullptr);
    auto* wheel = testsupport::findChild<StageLayer>(select);
    ASSERT_NE(wheel, nullptr);
    // Only stage 5's board carries a record mark: the uncleared play of stage 6 gives it none.
    for (int stage = 0; stage < STAGE_COUNT; ++stage) {
        EXPECT_EQ(wheel->boards.at(static_cast<std::size_t>(stage))->recordMark != nullptr, stage == 5)
            << "board " << stage;
    }

    // A lower result of 100 leaves the shown best at the kept 140.
    SceneFlow::playToResult(5, 100);
    harness.step(1);
    auto* result = dynamic_cast<ResultScene*>(cocos2d::Director::getInstance()->getRunningScene());
    ASSERT_NE(result, nullptr);
    auto* lines = testsupport::findChild<ResultLayer>(result);
    ASSERT_NE(lines, nullptr);
    ASSERT_NE(lines->bestLabel, nullptr);
    EXPECT_EQ(lines->bestLabel->getString(), "いままでのベスト 140");
    // Lets go of the record so later starts in this process keep nothing into this folder.
    RecordFile::current().keepNothing();
}

// The language a start shows: --lang's, else the one kept from L, else the
// desktop's; a kept name this version does not speak counts as none.
TEST(AppDelegateTest, TheLanguageIsTheCommandLinesElseTheKeptElseTheDesktops) {
    using Code = Language::Code;
    // One start: the language kept in the record, the one asked for with --lang, the desktop's
    // locale, and what must win.
    struct Case {
        const char* kept; // "": none kept
        std::optional<Code> requested;
        const char* desktop; // LC_ALL
        Code expected;
    };
    // Traced: with nothing kept, C.UTF-8 gives Japanese and en_US.UTF-8 English; a kept "fr" is
    // not spoken, so en_US gives English and ja_JP Japanese; a request beats whatever is kept.
    const std::vector<Case> cases = {
        {"", std::nullopt, "C.UTF-8", Code::JAPANESE},         {"", std::nullopt, "en_US.UTF-8", Code::ENGLISH},
        {"en", std::nullopt, "C.UTF-8", Code::ENGLISH},        {"ja", std::nullopt, "en_US.UTF-8", Code::JAPANESE},
        {"fr", std::nullopt, "en_US.UTF-8", Code::ENGLISH},    {"fr", std::nullopt, "ja_JP.UTF-8", Code::JAPANESE},
        {"en", Code::JAPANESE, "en_US.UTF-8", Code::JAPANESE}, {"ja", Code::ENGLISH, "C.UTF-8", Code::ENGLISH},
    };
    // LANGUAGE is emptied so LC_ALL alone speaks for the desktop in every case.
    const testsupport::ScopedEnv languages("LANGUAGE", "");
    for (const Case& c : cases) {
        const testsupport::ResourceFolder data;
        // With no kept name no record file is written at all, rather than one with an empty lang
        // line.
        if (*c.kept != '\0') {
            // The smallest record the reader takes: its header line, one lang line and end.
            ASSERT_TRUE(
                data.write(RecordFile::FILE_NAME, std::string("puddlestep-record 1\nlang ") + c.kept + "\nend\n"));
        }
        const testsupport::ScopedEnv desktop("LC_ALL", c.desktop);
        // A case without --lang asks for nullopt, which also clears the request of the case before
        // it.
        Language::request(c.requested);
        {
            // The inner scope ends the app and the harness before the record is let go and the
            // next case starts.
            cocos2d::testing::Headless harness;
            AppDelegate app(AppDelegate::Options{data.path(), true});
            ASSERT_TRUE(app.applicationDidFinishLaunching());
            EXPECT_EQ(Language::current(), c.expected)
                << "kept \"" << c.kept << "\", --lang " << (c.requested ? Language::nameOf(*c.requested) : "none")
                << ", LC_ALL=" << c.desktop;
        }
        RecordFile::current().keepNothing();
    }
    // Back to no request and Japanese, so later tests start from the default language.
    Language::request(std::nullopt);
    Language::choose(Code::JAPANESE);
}

// A start of the game on `folder`'s record, two frames into the title; what
// it keeps, and the language asked for, are let go at the end.
struct Started {
    // Declared before app, so the harness is built first and ended after the app goes.
    cocos2d::testing::Headless harness;
    AppDelegate app;

    explicit Started(const std::string& folder) : app(AppDelegate::Options{folder, true}) {
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        harness.step(2);
    }
    // Lets go of the record and any --lang request, so the next Started reads only what was
    // written to the folder.
    ~Started() {
        RecordFile::current().keepNothing();
        Language::request(std::nullopt);
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    // Press and release each get their own frame, so the title sees one whole key press.
    void pressL() {
        harness.keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_L);
        harness.step(1);
        harness.keyReleased(cocos2d::EventKeyboard::KeyCode::KEY_L);
        harness.step(1);
    }
};

// L on the title is kept: the next start speaks the language chosen last,
// even against the desktop's. --lang is for one run and changes nothing kept.
TEST(AppDelegateTest, TheLanguageChosenWithLIsKeptForTheNextStart) {
    using Code = Language::Code;
    const testsupport::ResourceFolder data;
    const testsupport::ScopedEnv languages("LANGUAGE", "");
    const testsupport::ScopedEnv desktop("LC_ALL", "C.UTF-8");
    const std::string file = data.file(RecordFile::FILE_NAME);
    {
        Started game(data.path());
        EXPECT_EQ(Language::current(), Code::JAPANESE) << "the desktop's, nothing kept yet";
        game.pressL();
        EXPECT_EQ(Language::current(), Code::ENGLISH);
        // The file already holds "lang en" while the game still runs, before any termination.
        EXPECT_NE(testsupport::readFile(file).find("\nlang en\n"), std::string::npos) << "saved at once";
    }
    {
        const Started game(data.path());
        EXPECT_EQ(Language::current(), Code::ENGLISH) << "kept over the desktop's";
    }
    {
        // Asked before the start, as --lang would be; this Started's destructor clears the request
        // again.
        Language::request(Code::JAPANESE);
        const Started game(data.path());
        EXPECT_EQ(Language::current(), Code::JAPANESE) << "--lang over the kept";
    }
    // The run under --lang wrote nothing over the kept English.
    EXPECT_NE(testsupport::readFile(file).find("\nlang en\n"), std::string::npos) << "--lang keeps nothing";
    {
        Started game(data.path());
        // This start speaks the kept English, so L switches it to Japanese.
        game.pressL();
        EXPECT_EQ(Language::current(), Code::JAPANESE);
    }
    EXPECT_NE(testsupport::readFile(file).find("\nlang ja\n"), std::string::npos) << "switched back and kept";
    // Resets the process-wide language for the tests that follow.
    Language::choose(Code::JAPANESE);
}

// The program itself, copied where no resources folder lies beside it.
TEST(MainTest, WithoutResourcesSaysWhereItLookedAndFails) {
    namespace fs = std::filesystem;
    // The built program, copied below into bin/ of a temporary folder, so neither bin/resources
    // nor share/puddlestep/resources exists beside it.
    const fs::path built = testsupport::programFolder() / "puddlestep";
    ASSERT_TRUE(fs::exists(built));
    const testsupport::ResourceFolder temporary;
    temporary.copyIn(built.string(), "bin/puddlestep");
    const fs::path folder = temporary.path();
    const fs::path lonely = temporary.file("bin/puddlestep");

    std::string output;
    // The path is quoted for spaces, and 2>&1 merges standard error into the pipe so the message
    // is read whichever stream carries it.
    FILE* pipe = ::popen(("\"" + lonely.string() + "\" 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // pclose returns the child's wait status, which WIFEXITED and WEXITSTATUS take apart.
    const int status = ::pclose(pipe);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(output.find("no resources folder"), std::string::npos) << output;
    // Both places the program looked must be named in what it printed.
    EXPECT_NE(output.find((folder / "bin" / "resources").string()), std::string::npos) << output;
    EXPECT_NE(output.find((folder / "share" / "puddlestep" / "resources").string()), std::string::npos) << output;
}

} // namespace
