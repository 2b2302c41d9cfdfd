/*
 * Runs each decode job once, whichever thread reaches it first. Run claims the job under the
 * mutex. Decode reads the file, or takes a larger job's result, then shrinks the pixels and
 * measures their opacity. Take waits on the condition variable for the result and moves it out.
 */
#include "DecodeJob.h"

#include <utility>

#include "ImagePixels.h"

namespace cocos2d {

DecodeJob::DecodeJob(std::string file, int width, int height)
    : file_(std::move(file)),
      width_(width),
      height_(height) {}

DecodeJob::DecodeJob(std::shared_ptr<DecodeJob> larger, int width, int height)
    : larger_(std::move(larger)),
      width_(width),
      height_(height) {}

bool DecodeJob::hasStarted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ != State::WAITING;
}

bool DecodeJob::isDone() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == State::DONE || state_ == State::TAKEN;
}

void DecodeJob::run() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A second caller returns at once; take then waits for the thread that claimed it.
        if (state_ != State::WAITING) return;
        state_ = State::RUNNING;
    }
    Result result = decode();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        result_ = std::move(result);
        state_ = State::DONE;
    }
    // Notified after the lock is released, so a woken take does not block on it again.
    finished_.notify_all();
}

DecodeJob::Result DecodeJob::decode() {
    Result result;
    if (larger_ != nullptr) {
        // Waits for the thread decoding the larger one, if any has started
        // it; this job was queued after it and is only the shrinking.
        result = larger_->take();
    } else {
        result.pixels = ImagePixels::decode(file_, width_, height_, result.error);
    }
    if (result.pixels == nullptr) return result;
    // Shrinks only when the pixels came out larger than asked; a failed shrink keeps the larger
    // pixels.
    if (result.pixels->w > width_ || result.pixels->h > height_) {
        sdl::SurfacePtr small = ImagePixels::shrink(*result.pixels, width_, height_);
        if (small != nullptr) result.pixels = std::move(small);
    }
    result.opaque = ImagePixels::everyPixelOpaque(*result.pixels);
    // A fully opaque picture needs no core rectangle.
    result.core = result.opaque ? SDL_Rect{0, 0, 0, 0} : ImagePixels::opaqueCore(*result.pixels);
    return result;
}

DecodeJob::Result DecodeJob::take() {
    run();
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return state_ == State::DONE || state_ == State::TAKEN; });
    // TAKEN keeps isDone true after the result has been moved out.
    state_ = State::TAKEN;
    return std::move(result_);
}

} // namespace cocos2d
