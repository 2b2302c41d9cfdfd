#include "DecodeQueue.h"

#include <SDL_thread.h>

#include <algorithm>

#include "DecodeJob.h"

namespace cocos2d {

// Workers beside the main thread, which decodes too while it waits for a
// picture it is about to draw. None in a browser build without threads,
// where the main thread decodes what it draws.
unsigned DecodeQueue::defaultWorkerCount() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 0;
#else
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 2u);
#endif
}

DecodeQueue::DecodeQueue(unsigned workers) {
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

DecodeQueue::~DecodeQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
        ahead_.clear();
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void DecodeQueue::push(const std::shared_ptr<DecodeJob>& job, Priority priority) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        (priority == Priority::NOW ? jobs_ : ahead_).push_back(job);
    }
    wake_.notify_one();
}

std::shared_ptr<DecodeJob> DecodeQueue::next(std::deque<std::weak_ptr<DecodeJob>>& jobs) {
    while (!jobs.empty()) {
        std::shared_ptr<DecodeJob> job = jobs.front().lock();
        jobs.pop_front();
        if (job != nullptr) return job;
    }
    return nullptr;
}

bool DecodeQueue::runOne() {
    std::shared_ptr<DecodeJob> job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job = next(jobs_);
    }
    if (job == nullptr) return false;
    job->run();
    return true;
}

bool DecodeQueue::hasWaiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A job may have been run already by the thread that took it.
    while (!jobs_.empty()) {
        const std::shared_ptr<DecodeJob> job = jobs_.front().lock();
        if (job != nullptr && !job->isDone()) return true;
        jobs_.pop_front();
    }
    return false;
}

void DecodeQueue::work() {
    for (;;) {
        std::shared_ptr<DecodeJob> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty() || !ahead_.empty(); });
            if (stopping_) break;
            job = next(jobs_);
            if (job == nullptr) job = next(ahead_);
        }
        if (job != nullptr) job->run();
    }
    // SDL keeps per-thread data (its error text) for threads it did not
    // start until they say they are done.
    SDL_TLSCleanup();
}

} // namespace cocos2d
