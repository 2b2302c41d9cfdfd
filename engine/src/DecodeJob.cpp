#include "DecodeJob.h"

#include <utility>

#include "ImagePixels.h"

namespace cocos2d {

DecodeJob::DecodeJob(std::string file, int width, int height)
    : file_(std::move(file)),
      width_(width),
      height_(height) {}

int DecodeJob::width() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return width_;
}

int DecodeJob::height() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return height_;
}

bool DecodeJob::isDone() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == State::DONE || state_ == State::TAKEN;
}

DecodeJob::Retarget DecodeJob::retarget(int width, int height) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::TAKEN) return Retarget::TOO_LATE;
    width_ = width;
    height_ = height;
    if (state_ != State::DONE || result_.pixels == nullptr) return Retarget::DONE;
    if (result_.pixels->w <= width && result_.pixels->h <= height) return Retarget::DONE;
    state_ = State::WAITING; // decoded already: only the shrinking is left
    return Retarget::QUEUE_AGAIN;
}

void DecodeJob::run() {
    Result result;
    int width = 0;
    int height = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ != State::WAITING) return;
        state_ = State::RUNNING;
        width = width_;
        height = height_;
        result = std::move(result_);
    }
    if (result.pixels == nullptr && result.error.empty()) {
        result.pixels = ImagePixels::decode(file_, width, height, result.error);
    }
    // Made smaller while it ran (its first draw came): shrunk here too.
    for (;;) {
        if (result.pixels != nullptr && (result.pixels->w > width || result.pixels->h > height)) {
            sdl::SurfacePtr small = ImagePixels::shrink(*result.pixels, width, height);
            if (small != nullptr) result.pixels = std::move(small);
        }
        if (result.pixels != nullptr) {
            result.opaque = ImagePixels::everyPixelOpaque(*result.pixels);
            result.core = result.opaque ? SDL_Rect{0, 0, 0, 0} : ImagePixels::opaqueCore(*result.pixels);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        const bool smaller = result.pixels != nullptr && (width_ < width || height_ < height);
        if (!smaller) {
            result_ = std::move(result);
            state_ = State::DONE;
            break;
        }
        width = width_;
        height = height_;
    }
    finished_.notify_all();
}

DecodeJob::Result DecodeJob::take() {
    run();
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return state_ == State::DONE || state_ == State::TAKEN; });
    state_ = State::TAKEN;
    return std::move(result_);
}

} // namespace cocos2d
