#pragma once
#include <condition_variable>
#include <mutex>
#include <string>

#include "SdlHandles.h"

namespace cocos2d {

// Engine internal: one picture to decode from its file at a wanted size,
// shared by the texture that wants it and the decoding worker that may run
// it. Whichever thread comes first runs it; the texture's thread takes the
// result.
class DecodeJob {
public:
    struct Result {
        sdl::SurfacePtr pixels;    // null when the file does not decode
        bool opaque = false;       // every pixel of `pixels` fully opaque
        SDL_Rect core{0, 0, 0, 0}; // otherwise its largest opaque rectangle, if worth it
        std::string error;         // why not, when `pixels` is null
    };

    // `file` a full path; `width` × `height` the wanted size in pixels (the
    // file's own size or less).
    DecodeJob(std::string file, int width, int height);
    DecodeJob(const DecodeJob&) = delete;
    DecodeJob& operator=(const DecodeJob&) = delete;

    // The wanted size, pixels.
    int width() const;
    int height() const;
    enum class Retarget { DONE, QUEUE_AGAIN, TOO_LATE };
    // Wants `width` × `height` instead (a picture queued at the file's size
    // before its first draw, then drawn smaller). Before or while it runs,
    // the result comes at the new size; once run, QUEUE_AGAIN asks the
    // caller to queue it again to shrink what it decoded; TOO_LATE once its
    // result is taken.
    Retarget retarget(int width, int height);
    // Decodes, unless another thread already did or does. Any thread.
    void run();
    // Decoded (by whichever thread), the result not taken yet or taken.
    bool isDone() const;
    // The result, once: runs the job here if no thread has started it, else
    // waits for the one that has.
    Result take();

private:
    enum class State { WAITING, RUNNING, DONE, TAKEN };

    const std::string file_;
    mutable std::mutex mutex_;
    int width_;  // guarded by mutex_
    int height_; // guarded by mutex_
    std::condition_variable finished_;
    State state_ = State::WAITING; // guarded by mutex_
    Result result_;                // guarded by mutex_
};

} // namespace cocos2d
