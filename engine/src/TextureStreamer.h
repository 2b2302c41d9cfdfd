#pragma once
#include <memory>
#include <utility>
#include <vector>

#include <SDL_pixels.h>

#include "DecodeJob.h"
#include "DecodeQueue.h"
#include "cocos2d/Texture2D.h"

struct SDL_Renderer;

namespace cocos2d {

class FramePlan;

// Engine internal: decides which pictures are decoded, at what size, when
// and on which thread, and owns the workers and the queue that do it. A
// picture is held at the size it is drawn at on the output, never more than
// its file's own; what a frame draws is decoded before that frame, the
// pictures it needs together; what is about to show is decoded ahead, once
// nothing is needed now; what lies far from the output is not decoded.
//
// It runs between `start` (when the engine starts SDL's video: the view the
// application, the headless harness or a benchmark opens) and `stop` (when
// the engine quits SDL, before SDL_image goes). While none runs, a picture
// is decoded on the main thread when it is first drawn. Main thread only
// (asserted in debug builds).
class TextureStreamer {
public:
    // How pictures are decoded: by workers, or (none) by the main thread
    // between frames, a slice at a time, so that no frame runs long.
    struct Settings {
        unsigned workers = DecodeQueue::defaultWorkerCount();
        // A slice goes on to the next picture while less than this has
        // passed since it began; it always decodes at least one.
        double sliceSeconds = 0.008;
    };
    // What the next start uses. The platform's own unless a test chose
    // others (the browser's way, on the desktop).
    static void configure(const Settings& settings);

    // Sets up what the decoding needs process-wide (SDL_image's PNG reader,
    // the allocator's handling of the large short-lived pixel buffers) and
    // starts the workers, unless they run already.
    static void start();
    // Forgets what waits and ends the workers once their current job is
    // done.
    static void stop();
    // The streamer running; null when none does.
    static TextureStreamer* running();

    // --- what is wanted ---------------------------------------------------
    // The frame about to be drawn on `renderer`, as planned: what it shows
    // is needed now, what lies near is decoded ahead, and a decoding queued
    // ahead for a picture it draws only far away is let go.
    void planFrame(const FramePlan& plan, SDL_Renderer* renderer);
    // A picture just loaded. Before the first frame, most of what is loaded
    // is for the first screen: it starts decoding at once, beside the rest
    // of the start-up, at the file's size (the first frame's plan narrows
    // it to the size it is drawn at, or lets it go).
    void loaded(Texture2D::Backend& picture);
    // `frame` is about to be shown in place of `shown` (an animation's next
    // frame), drawn as large as `shown` is now.
    void expectLike(Texture2D::Backend& frame, const Texture2D::Backend& shown);
    // Starts decoding what a draw of `picture` covering `drawnWidth` ×
    // `drawnHeight` output pixels on `renderer` will need, unless it is
    // there or under way: for the next frame, or (AHEAD) for one that may
    // come soon, which never narrows or replaces a decoding under way for a
    // drawn size.
    void prepare(Texture2D::Backend& picture, SDL_Renderer* renderer, float drawnWidth, float drawnHeight,
                 DecodeQueue::Priority priority);
    // The director finished a frame.
    void framePassed() { beforeFirstFrame_ = false; }

    // --- the draw -----------------------------------------------------------
    // The pixel size a draw of `picture` covering `drawnWidth` × `drawnHeight`
    // output pixels (0 or less: its full size) on `renderer` needs, counting
    // what it holds there already.
    static std::pair<int, int> sizeFor(const Texture2D::Backend& picture, SDL_Renderer* renderer, float drawnWidth,
                                       float drawnHeight);
    // The pixels of `picture` at `size`, for a draw that cannot wait: the
    // decoding under way if it is for that size, else a new one; run here
    // unless a worker has started it, the main thread decoding what else is
    // needed now meanwhile. Lets go of the picture's pending decoding.
    static DecodeJob::Result decodeNow(Texture2D::Backend& picture, std::pair<int, int> size);

    // --- the queue ----------------------------------------------------------
    // Queues `job` behind the others of its priority for a worker; a job
    // queued ahead may be queued again for now (see DecodeQueue).
    void push(const std::shared_ptr<DecodeJob>& job, DecodeQueue::Priority priority);
    // Decodes, on the main thread, the first job waiting for now, if any;
    // false when none waited.
    bool runOne();
    // With workers, true: the draw waits for what it needs, helping them.
    // Without, decodes one slice of what is needed now, here; true once
    // nothing needed now is left.
    bool decodeSlice();

    TextureStreamer(const TextureStreamer&) = delete;
    TextureStreamer& operator=(const TextureStreamer&) = delete;
    ~TextureStreamer();

private:
    explicit TextureStreamer(const Settings& settings);

    // Lets go of `picture`'s decoding if it was queued only ahead.
    static void dropAhead(Texture2D::Backend& picture);

    // Held while the workers run (see the constructor).
    std::vector<SDL_PixelFormat*> formats_;
    std::unique_ptr<DecodeQueue> queue_;
    double sliceSeconds_;
    bool beforeFirstFrame_ = true;
};

} // namespace cocos2d
