#include "DecodeQueue.h"

#include <SDL_image.h>
#include <SDL_thread.h>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "DecodeJob.h"

namespace cocos2d {

namespace {

#if defined(__GLIBC__)
const int MMAP_THRESHOLD = 128 * 1024; // bytes: glibc's starting value
#endif

// Workers beside the main thread, which decodes too while it waits for a
// picture it is about to draw: one per spare core, at most two.
unsigned workerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 2u);
}

} // namespace

DecodeQueue& DecodeQueue::getInstance() {
    static DecodeQueue queue;
    return queue;
}

DecodeQueue::~DecodeQueue() { stop(); }

void DecodeQueue::push(const std::shared_ptr<DecodeJob>& job, Priority priority) {
    if (workers_.empty()) {
        // SDL_image sets up its PNG reader on first use; done here, before
        // any worker can race to it.
        IMG_Init(IMG_INIT_PNG);
#if defined(__GLIBC__)
        // Decoded pictures are megabytes each and short-lived: with a fixed
        // threshold every one is mapped on its own and goes back to the
        // system when freed. Left to adapt, glibc raises the threshold after
        // the first such free and later pictures stay in the heap of the
        // thread that decoded them.
        mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD);
#endif
        for (unsigned i = 0; i < workerCount(); ++i) workers_.emplace_back([this] { work(); });
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        (priority == Priority::NOW ? jobs_ : ahead_).push_back(job);
    }
    wake_.notify_one();
}

void DecodeQueue::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
        ahead_.clear();
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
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
