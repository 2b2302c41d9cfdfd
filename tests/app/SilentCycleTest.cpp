// Without a sound device the game plays the whole cycle silently: one log
// line says so, and every screen still asks for its music and effects.
#include <gtest/gtest.h>

#include "SimpleAudioEngine.h"
#include "support/FullCycle.h"
#include "support/GameQueries.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/SeedControl.h"

namespace {

TEST(SilentCycleTest, WithoutASoundDeviceTheWholeCyclePlays) {
    testsupport::SeedControl seeds(7);
    // The variable names a driver that does not exist, so opening sound finds no device during the
    // whole run below.
    const testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    testsupport::LogCapture log;
    {
        // Inside a block so the headless game and its screens are torn down before the log is
        // counted; lines written while they close are included.
        cocos2d::testing::Headless headless(cocos2d::Size(192, 108));
        headless.runWithScene(TitleScene::create());
        testsupport::FullCycle game(headless);
        auto* audio = CocosDenshion::SimpleAudioEngine::getInstance();
        EXPECT_FALSE(audio->hasAudioDevice());

        ASSERT_TRUE(game.toSelect()) << game.failure;
        EXPECT_EQ(audio->getBackgroundMusicPath(), "Music/sentaku.mp3");
        ASSERT_TRUE(game.toPlay(0)) << game.failure;
        EXPECT_EQ(audio->getBackgroundMusicPath(), "Music/gameScene.mp3");
        ASSERT_TRUE(game.toResult(testsupport::PlayStyle{})) << game.failure;
        // Reaching the result does not change the track: the play music set on entering stage 0 is
        // still the current path and still reported as playing.
        EXPECT_EQ(audio->getBackgroundMusicPath(), "Music/gameScene.mp3") << "play music goes on through the result";
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        ASSERT_TRUE(game.toTitle()) << game.failure;
        EXPECT_EQ(audio->getBackgroundMusicPath(), "Music/title.mp3");

        // Over the whole cycle exactly two button effects are requested, even though none can be
        // heard.
        EXPECT_EQ(testsupport::buttonSounds(), 2u) << "the title's tap and the board's";
    }
    EXPECT_EQ(log.countContaining("no audio device"), 1u);
    // The only engine line in the log is the one that reports the missing device.
    EXPECT_EQ(log.countContaining("SimpleAudioEngine"), 1u) << "nothing else to say about sound";
}

} // namespace
