#pragma once
#include <memory>
#include <vector>

#include <SDL_pixels.h>

#include "DecodeQueue.h"

namespace cocos2d {

class DecodeJob;

// Engine internal: the owner of the background decoding of pictures, its
// workers and its queue. It starts when the engine starts SDL's video (the
// view the application, the headless harness or a benchmark opens) and
// stops when the engine quits SDL, before SDL_image goes. While none runs,
// a picture is decoded on the main thread when it is first drawn. Main
// thread only.
class TextureStreamer {
public:
    // Sets up what the decoding needs process-wide (SDL_image's PNG reader,
    // the allocator's handling of the large short-lived pixel buffers) and
    // starts the workers, unless they run already.
    static void start();
    // Forgets what waits and ends the workers once their current job is
    // done.
    static void stop();
    // The streamer running; null when none does.
    static TextureStreamer* running();

    // Queues `job` behind the others of its priority for a worker; a job
    // queued ahead may be queued again for now (see DecodeQueue).
    void push(const std::shared_ptr<DecodeJob>& job, DecodeQueue::Priority priority);
    // Decodes, on the main thread, the first job waiting for now, if any;
    // false when none waited.
    bool runOne();

    // No frame has passed since it started: what is loaded now is mostly for
    // the first screen and starts decoding at once (see TextureCache).
    bool beforeFirstFrame() const { return beforeFirstFrame_; }
    // The director finished a frame.
    void framePassed() { beforeFirstFrame_ = false; }

    TextureStreamer(const TextureStreamer&) = delete;
    TextureStreamer& operator=(const TextureStreamer&) = delete;
    ~TextureStreamer();

private:
    TextureStreamer();

    // Held while the workers run (see the constructor).
    std::vector<SDL_PixelFormat*> formats_;
    std::unique_ptr<DecodeQueue> queue_;
    bool beforeFirstFrame_ = true;
};

} // namespace cocos2d
