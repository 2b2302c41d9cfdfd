#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace cocos2d {

class DecodeJob;

// Engine internal: decodes pictures in the background on one or two worker
// threads, which live as long as it does (see TextureStreamer, its owner);
// on none in a browser build without threads, where what a frame needs is
// decoded on the main thread a slice at a time (`runOne`).
// Holds its jobs weakly: a job nobody wants any more by the time a worker
// reaches it is skipped.
class DecodeQueue {
public:
    // What a frame about to be drawn needs comes first; what may be drawn
    // soon (a picture nearing the screen, an animation's frames) waits until
    // nothing is needed.
    enum class Priority { NOW, AHEAD };

    // Starts `workers` workers. SDL_image's PNG reader is set up before
    // (TextureStreamer::start): the workers must not race to it.
    explicit DecodeQueue(unsigned workers);
    // One per spare core, at most two; none in a browser build without
    // threads.
    static unsigned defaultWorkerCount();
    // Forgets the waiting jobs and ends the workers once their current job
    // is done; before SDL_image quits.
    ~DecodeQueue();
    DecodeQueue(const DecodeQueue&) = delete;
    DecodeQueue& operator=(const DecodeQueue&) = delete;

    // Queues `job` behind the others of its priority. One thread only. A job
    // queued ahead may be queued again for now; whichever comes first runs
    // it.
    void push(const std::shared_ptr<DecodeJob>& job, Priority priority = Priority::NOW);
    // Runs, on the calling thread, the first job still waiting for now, if
    // any: the main thread lends a hand while it waits for a picture a
    // worker is decoding, but never starts on a picture not needed yet.
    // False when none waited.
    bool runOne();
    // A job someone still wants, not run yet, waits for now.
    bool hasWaiting();
    unsigned workerCount() const { return static_cast<unsigned>(workers_.size()); }

private:
    void work();
    // The next job someone still wants, taken off `jobs`; null when none.
    static std::shared_ptr<DecodeJob> next(std::deque<std::weak_ptr<DecodeJob>>& jobs);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::weak_ptr<DecodeJob>> jobs_;  // guarded by mutex_: needed now
    std::deque<std::weak_ptr<DecodeJob>> ahead_; // guarded by mutex_
    bool stopping_ = false;                      // guarded by mutex_
    std::vector<std::thread> workers_;
};

} // namespace cocos2d
