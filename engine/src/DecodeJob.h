#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "SdlHandles.h"

namespace cocos2d {

// Engine internal: one picture to decode at one size, shared by the texture
// that wants it and the decoding worker that may run it. Whichever thread
// comes first runs it; the texture's thread takes the result. Its size
// never changes: a picture wanted at another size gets another job.
class DecodeJob {
public:
    struct Result {
        sdl::SurfacePtr pixels;    // null when the file does not decode
        bool opaque = false;       // every pixel of `pixels` fully opaque
        SDL_Rect core{0, 0, 0, 0}; // otherwise its largest opaque rectangle, if worth it
        std::string error;         // why not, when `pixels` is null
    };

    // Decodes `file` (a full path) at `width` × `height` pixels (the file's
    // own size or less).
    DecodeJob(std::string file, int width, int height);
    // Shrinks what `larger` decodes (or has decoded already) to `width` ×
    // `height`: a picture whose decoding started at the file's size before
    // its first draw showed it smaller.
    DecodeJob(std::shared_ptr<DecodeJob> larger, int width, int height);
    DecodeJob(const DecodeJob&) = delete;
    DecodeJob& operator=(const DecodeJob&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // A thread has started it (or finished it).
    bool hasStarted() const;
    // Decodes, unless another thread already did or does. Any thread.
    void run();
    // Decoded (by whichever thread), the result not taken yet or taken.
    bool isDone() const;
    // The result, once: runs the job here if no thread has started it, else
    // waits for the one that has.
    Result take();

    // What the streamer knows of it (main thread only): queued among what
    // frames need now, not only ahead; wanted at the size a draw needs, not
    // at the file's own for want of one.
    bool isNeededNow() const { return neededNow_; }
    void setNeededNow() { neededNow_ = true; }
    bool isForADraw() const { return forADraw_; }
    void setForADraw() { forADraw_ = true; }

private:
    enum class State { WAITING, RUNNING, DONE, TAKEN };

    Result decode();

    const std::string file_;
    const std::shared_ptr<DecodeJob> larger_; // null when decoding the file itself
    const int width_;
    const int height_;
    bool neededNow_ = false;
    bool forADraw_ = false;
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    State state_ = State::WAITING; // guarded by mutex_
    Result result_;                // guarded by mutex_
};

} // namespace cocos2d
