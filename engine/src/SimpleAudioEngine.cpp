/*
 * Plays background music and sound effects through SDL_mixer behind a lazily created singleton.
 * The constructor starts SDL's audio subsystem and opens the mixer. If either step fails the
 * engine stays silent, and Impl's audioStarted and device flags record how far it got, so the
 * destructor undoes only that much. Impl caches decoded tracks and effects under the path string
 * the caller passed, loads each on first use, and logs at most one problem per path. Music calls
 * keep their own stopped and paused flags, so requests stay consistent and queries still answer
 * without a device.
 */
#include "SimpleAudioEngine.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "SdlHandles.h"
#include "cocos2d/FileUtils.h"
#include "cocos2d/Log.h"

namespace CocosDenshion {

using cocos2d::log;

namespace {

// Channels allocated once the device opens; Mix_PlayChannel(-1, ...) picks a free one, and
// playEffect returns 0 when all are busy.
constexpr int MIXING_CHANNELS = 16;

// Holds the one engine: getInstance fills it on demand and end() empties it, running the
// destructor, so a later getInstance builds a fresh engine.
std::unique_ptr<SimpleAudioEngine>& instance() {
    static std::unique_ptr<SimpleAudioEngine> engine;
    return engine;
}

// Clamps to 0..1, scales to the mixer's range and rounds to nearest: with MIX_MAX_VOLUME at 128,
// 0.5 gives 64 and 1.7 gives 128.
int toMixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * static_cast<float>(MIX_MAX_VOLUME)));
}

} // namespace

// audioStarted is set once SDL's audio subsystem starts and device once the mixer opens. The maps
// own decoded data keyed by the caller's path, and effectPlays counts play requests per path,
// whether or not anything sounded.
struct SimpleAudioEngine::Impl {
    bool audioStarted = false;
    bool device = false;
    bool musicStopped = true;
    bool musicPaused = false;
    std::unordered_map<std::string, cocos2d::sdl::MusicPtr> music;
    std::unordered_map<std::string, cocos2d::sdl::ChunkPtr> effects;
    std::unordered_map<std::string, unsigned int> effectPlays;
    std::unordered_set<std::string> reported;

    // The full path of a sound, or "" after one log line per file.
    std::string locate(const std::string& path) {
        std::string fullPath = cocos2d::FileUtils::getInstance()->fullPathForFilename(path);
        if (fullPath.empty()) reportOnce(path, "cannot find the sound");
        return fullPath;
    }

    void reportOnce(const std::string& path, const char* problem) {
        // insert fails for a path seen before, so only the first problem with a path is logged,
        // whichever kind it was.
        if (!reported.insert(path).second) return;
        log("SimpleAudioEngine: %s \"%s\"", problem, path.c_str());
    }

    // A cache hit returns without touching the file system. Failures are not cached, so each later
    // call searches and decodes again, without logging.
    Mix_Music* track(const std::string& path) {
        auto found = music.find(path);
        if (found != music.end()) return found->second.get();
        const std::string fullPath = locate(path);
        // Without a device nothing is decoded, but a missing file is still reported.
        if (fullPath.empty() || !device) return nullptr;
        cocos2d::sdl::MusicPtr loaded(Mix_LoadMUS(fullPath.c_str()));
        if (loaded == nullptr) {
            reportOnce(path, "cannot decode the music");
            return nullptr;
        }
        return music.emplace(path, std::move(loaded)).first->second.get();
    }

    Mix_Chunk* effect(const std::string& path) {
        auto found = effects.find(path);
        if (found != effects.end()) return found->second.get();
        const std::string fullPath = locate(path);
        if (fullPath.empty() || !device) return nullptr;
        cocos2d::sdl::ChunkPtr loaded(Mix_LoadWAV(fullPath.c_str()));
        if (loaded == nullptr) {
            reportOnce(path, "cannot decode the effect");
            return nullptr;
        }
        return effects.emplace(path, std::move(loaded)).first->second.get();
    }
};

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    // The constructor is private, hence no make_unique.
    if (instance() == nullptr) instance().reset(new SimpleAudioEngine());
    return instance().get();
}

void SimpleAudioEngine::end() { instance().reset(); }

SimpleAudioEngine::SimpleAudioEngine() : impl_(std::make_unique<Impl>()) {
    // Failing here sets neither flag, so the destructor skips every SDL teardown.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SimpleAudioEngine: no audio device (%s); staying silent", SDL_GetError());
        return;
    }
    impl_->audioStarted = true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Stereo at the mixer's default rate and format with a 1024-sample buffer. Failing here leaves
    // audioStarted set, so the destructor still calls Mix_Quit and quits the subsystem.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("SimpleAudioEngine: no audio device (%s); staying silent", Mix_GetError());
        return;
    }
    impl_->device = true;
    Mix_AllocateChannels(MIXING_CHANNELS);
}

SimpleAudioEngine::~SimpleAudioEngine() {
    // Halting first means no track or chunk is playing when the maps free them below; closing the
    // device comes only after that.
    if (impl_->device) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }
    impl_->music.clear();
    impl_->effects.clear();
    if (impl_->device) Mix_CloseAudio();
    if (impl_->audioStarted) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SimpleAudioEngine::hasAudioDevice() const { return impl_->device; }

// --- music -----------------------------------------------------------------

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath) { impl_->track(filePath); }

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
    musicPath_ = filePath;
    impl_->musicStopped = false;
    // A paused track is resumed first; the track loaded below then replaces it if it loads.
    if (impl_->musicPaused) {
        impl_->musicPaused = false;
        if (impl_->device) Mix_ResumeMusic();
    }
    // musicPath_ is set even when loading fails, so a later stopBackgroundMusic(true) erases by
    // this path.
    Mix_Music* track = impl_->track(musicPath_);
    if (track == nullptr) return;
    // Starting a track halts the one playing.
    if (Mix_PlayMusic(track, loop ? -1 : 1) != 0) {
        log("SimpleAudioEngine: cannot play \"%s\": %s", filePath, Mix_GetError());
        return;
    }
    // The volume is applied after every start, as zero while muted.
    Mix_VolumeMusic(toMixerVolume(muted_ ? 0.0f : musicVolume_));
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    impl_->musicStopped = true;
    impl_->musicPaused = false;
    if (impl_->device) Mix_HaltMusic();
    // Frees only the most recently requested track; other tracks stay cached.
    if (releaseData) impl_->music.erase(musicPath_);
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    // Pausing after a stop is ignored, so resumeBackgroundMusic cannot restart stopped music.
    if (impl_->musicStopped) return;
    impl_->musicPaused = true;
    if (impl_->device) Mix_PauseMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (!impl_->musicPaused) return;
    impl_->musicPaused = false;
    if (impl_->device) Mix_ResumeMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const {
    // Without a device the request stands for the sound.
    if (!impl_->device) return !impl_->musicStopped && !impl_->musicPaused && !musicPath_.empty();
    // With a device the mixer's own state decides, so a non-looping track that has ended reports
    // false while musicStopped is still false.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // While muted the value is only stored; setMuted(false) applies it.
    if (impl_->device && !muted_) Mix_VolumeMusic(toMixerVolume(musicVolume_));
}

void SimpleAudioEngine::setMuted(bool muted) {
    muted_ = muted;
    if (!impl_->device) return;
    Mix_VolumeMusic(toMixerVolume(muted ? 0.0f : musicVolume_));
    // Effects playing now fall silent; a new one gets its own gain when unmuted.
    if (muted) Mix_Volume(-1, 0);
}

// --- effects ---------------------------------------------------------------

void SimpleAudioEngine::preloadEffect(const char* filePath) { impl_->effect(filePath); }

// Returns the channel plus one, so 0 means nothing played and channel 0 becomes id 1.
unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan, float gain) {
    (void)pitch; // the mixer cannot change pitch; effects play at their own
    // Counted before loading, so a missing or undecodable file and a full mixer still add to the
    // count.
    ++impl_->effectPlays[filePath];
    Mix_Chunk* chunk = impl_->effect(filePath);
    if (chunk == nullptr) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0; // every channel busy
    Mix_Volume(channel, toMixerVolume(muted_ ? 0.0f : gain));
    // -1 left .. 1 right; (255, 255) also clears an earlier pan on the channel.
    const float clamped = std::clamp(pan, -1.0f, 1.0f);
    // Worked values: pan 0 gives (255, 255); pan 0.5 gives left round(127.5) = 128 and right 255;
    // pan -1 gives (255, 0).
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - clamped)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + clamped)));
    Mix_SetPanning(channel, left, right);
    return static_cast<unsigned int>(channel) + 1;
}

unsigned int SimpleAudioEngine::getEffectPlayCount(const std::string& filePath) const {
    auto found = impl_->effectPlays.find(filePath);
    return found != impl_->effectPlays.end() ? found->second : 0;
}

} // namespace CocosDenshion
