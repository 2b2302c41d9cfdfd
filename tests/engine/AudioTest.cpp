/*
 * Tests SimpleAudioEngine over SDL_mixer. It plays WAV tones written into a temporary folder that
 * is made the resource root, and it picks the SDL audio driver through an environment variable set
 * before getInstance. TearDown calls SimpleAudioEngine::end, and each test chooses its driver
 * before it first asks for the instance. The tests check playback on the dummy device, missing
 * files, and a run without a device, where calls are still recorded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

#include <SDL_mixer.h>

#include "SimpleAudioEngine.h"
#include "cocos2d.h"
#include "support/LogCapture.h"
#include "support/ResourceFolder.h"
#include "support/ScopedEnv.h"

using namespace cocos2d;
using CocosDenshion::SimpleAudioEngine;
using testsupport::ScopedEnv;

namespace {

// A short 16-bit mono tone as a WAV file.
void writeTone(const std::string& path, float seconds) {
    const std::uint32_t rate = 22050;
    // One second at 22050 Hz gives 22050 samples, that is 44100 data bytes and a RIFF size of 36 +
    // 44100 = 44136.
    const auto samples = static_cast<std::uint32_t>(static_cast<float>(rate) * seconds);
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the value's bytes in host order, while WAV fields are little-endian.
    auto put32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    put32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(rate);
    // Byte rate and block align follow from 16-bit mono: 2 bytes per sample.
    put32(rate * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // An amplitude of 8000 stays inside int16. The cast through int16_t keeps the
        // two's-complement bits of negative samples.
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000.0 * std::sin(i * 0.06))));
    }
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeTone(folder.file("music.wav"), 1.0f);
        writeTone(folder.file("other.wav"), 1.0f);
        writeTone(folder.file("effect.wav"), 0.1f);
        FileUtils::getInstance()->setResourceRoot(folder.path());
    }
    void TearDown() override { SimpleAudioEngine::end(); }

    testsupport::ResourceFolder folder;
};

TEST_F(AudioTest, PlaysMusicAndEffectsOnADevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    ASSERT_TRUE(audio->hasAudioDevice());

    audio->preloadBackgroundMusic("music.wav");
    audio->playBackgroundMusic("music.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicPath(), "music.wav");
    // Playing another track replaces the one playing, and no stop is needed in between.
    audio->playBackgroundMusic("other.wav", true); // replaces the track
    EXPECT_EQ(audio->getBackgroundMusicPath(), "other.wav");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->setBackgroundMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.5f);
    // Mix_VolumeMusic(-1) only reads the volume; 0.5 of MIX_MAX_VOLUME (128) is 64.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    audio->setBackgroundMusicVolume(3.0f);
    // Volumes above 1 are clamped to 1.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);

    audio->preloadEffect("effect.wav");
    const unsigned int first = audio->playEffect("effect.wav");
    const unsigned int second = audio->playEffect("effect.wav");
    EXPECT_GT(first, 0u);
    EXPECT_GT(second, 0u);
    // Each play of an effect returns a new non-zero id, so overlapping plays can be told apart.
    EXPECT_NE(first, second); // two channels at once
    EXPECT_EQ(audio->getEffectPlayCount("effect.wav"), 2u);

    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, MissingFilesAreSilentAndLoggedOnce) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    testsupport::LogCapture log;
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    audio->preloadEffect("Music/absent.mp3");
    // A missing effect plays as id 0 each time. Each missing path is logged only once however
    // often it is used, yet plays are still counted and the music path is still kept.
    EXPECT_EQ(audio->playEffect("Music/absent.mp3"), 0u);
    EXPECT_EQ(audio->playEffect("Music/absent.mp3"), 0u);
    audio->playBackgroundMusic("Music/gone.mp3", true);
    audio->playBackgroundMusic("Music/gone.mp3", true);
    EXPECT_EQ(log.countContaining("\"Music/absent.mp3\""), 1u);
    EXPECT_EQ(log.countContaining("\"Music/gone.mp3\""), 1u);
    EXPECT_EQ(audio->getEffectPlayCount("Music/absent.mp3"), 2u);
    EXPECT_EQ(audio->getBackgroundMusicPath(), "Music/gone.mp3");
}

TEST_F(AudioTest, WithoutADeviceEverythingIsSilentButRecorded) {
    // No such driver exists, so opening the device fails. That writes a single "no audio device"
    // line.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    testsupport::LogCapture log;
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    EXPECT_FALSE(audio->hasAudioDevice());
    EXPECT_EQ(log.countContaining("no audio device"), 1u);

    audio->preloadBackgroundMusic("music.wav");
    audio->playBackgroundMusic("music.wav", true);
    audio->setBackgroundMusicVolume(0.5f);
    EXPECT_EQ(audio->getBackgroundMusicPath(), "music.wav");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.5f);
    // Effects get id 0 but are counted; a path never played counts 0.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(audio->playEffect("effect.wav"), 0u);
    EXPECT_EQ(audio->getEffectPlayCount("effect.wav"), 3u);
    EXPECT_EQ(audio->getEffectPlayCount("never.wav"), 0u);
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The device line is the only log line: loading and playing real files without a device logs
    // nothing.
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
